#include "operations/InfoThread.h"

void InfoThread::start_run(bool with_chip)
{
    with_chip_ = with_chip;
    start(QThread::NormalPriority);
}

void InfoThread::run()
{
    ended_ = false;
    report = CartridgeReport();
    status = read_cartridge_report(session(), &report, with_chip_);
    if (ended_.exchange(true))
        ending = Ending::Dropped;
    else if (session().watch().not_answering())
        ending = Ending::NotAnswering;
    else
        ending = Ending::Reported;
}

void InfoThread::reader_held()
{
    if (!ended_.exchange(true))
        emit not_answering();
}
