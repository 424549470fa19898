// Windows: a console control handler in place of the POSIX signals. Ctrl-C
// and Ctrl-Break cancel like the window's Cancel; closing the console window
// (or logging off, shutting down) cancels too and then holds the handler
// until the run has ended, so that an unfinished output is discarded before
// Windows ends the process.
#include "cli/interrupts.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace {

// Touched only on the main thread: the handler's thread posts to it.
Interrupts *current = nullptr;
// Set once the run is over (the object destroyed); a close waits for it.
HANDLE run_ended = nullptr;
// Windows ends a process whose close handler has not returned after 5 s.
constexpr DWORD kCloseWaitMs = 4500;

BOOL WINAPI on_console_event(DWORD event)
{
    // The handler runs on a thread of its own: the signal is emitted on the
    // main thread, where the run's objects live.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (current)
                current->received(false);
        },
        Qt::QueuedConnection);
    switch (event) {
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        WaitForSingleObject(run_ended, kCloseWaitMs);
        break;
    default:
        break;
    }
    return TRUE;
}

} // namespace

Interrupts::Interrupts()
{
    current = this;
    run_ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

Interrupts::~Interrupts()
{
    SetConsoleCtrlHandler(on_console_event, FALSE);
    current = nullptr;
    SetEvent(run_ended);
}

void Interrupts::received(bool)
{
    interrupted_ = true;
    emit interrupted();
}

Ending Interrupts::ending_after(Ending ending) const
{
    return interrupted_ && ending == Ending::Cancelled ? Ending::Interrupted : ending;
}
