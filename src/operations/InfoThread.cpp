#include "operations/InfoThread.h"

#include "operations/InfoLines.h"
#include "operations/cartridge_identity.h"

#include <memory>

void InfoThread::run()
{
    auto identity = std::make_shared<CartridgeIdentity>();
    const Reason reason = read_cartridge_identity(session(), identity.get());
    // A held call that returned after the time limit: the watch has ended
    // the run, or ends it now.
    if (not_answering())
        return fail(Reason::NotAnswering);
    const QStringList lines = InfoLines::lines(reason, *identity);
    outcome_.cartridge = identity;
    if (reason != Reason::None) {
        // Each line of the report is said; the last one says why it stopped.
        for (int i = 0; i + 1 < lines.size(); ++i)
            say(lines[i]);
        return fail(reason, lines.value(lines.size() - 1));
    }
    for (const QString &line : lines)
        say(line);
    succeed();
}
