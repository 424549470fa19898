#include "TransferWorker.h"

#include "cartridge_commands.h"
#include "channel.h"

void TransferWorker::canceled()
{
    cancel_requested = true;
}

bool TransferWorker::reach_reader(const QString &not_found, const QString &init_error)
{
    if (!find_reader("WSC")) {
        fail(not_found);
        return false;
    }
    if (init_device() == 0) {
        fail(init_error);
        return false;
    }
    return true;
}

bool TransferWorker::block_done(int done, int total)
{
    emit set_progress(done, total);
    return !cancel_requested;
}

void TransferWorker::fail(const QString &message)
{
    if (!message.isEmpty())
        emit log(message);
    emit set_progress(1, 1);
    emit error(0);
}

void TransferWorker::succeed()
{
    emit set_progress(1, 1);
    emit error(1);
}
