/*
 * Carries SIGINT and SIGTERM through a pipe to the main thread, where received() records them and
 * emits interrupted(). The pipe and its notifier are set up before the handlers, so a failed
 * pipe() leaves both signals as they were.
 */
#include "cli/interrupts.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// The handler only writes a byte here; the notifier reads it on the main
// thread, where nothing forbids calling into Qt.
int wake_pipe[2] = {-1, -1};

void on_signal(int signal)
{
    const char byte = char(signal);
    (void)!write(wake_pipe[1], &byte, 1);
}

} // namespace

Interrupts::Interrupts()
{
    if (pipe(wake_pipe) != 0)
        return;
    // Non-blocking at both ends: the loop that drains the pipe stops when it is empty instead of
    // hanging the main thread, and a full pipe cannot hang the handler.
    for (int fd : wake_pipe)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        ssize_t n;
        while ((n = read(wake_pipe[0], bytes, sizeof bytes)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                received(bytes[i] == SIGTERM);
    });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A blocked signal mask is inherited from whoever started us.
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGINT);
    sigaddset(&wanted, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &wanted, nullptr);
}

Interrupts::~Interrupts()
{
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}

void Interrupts::received(bool terminate)
{
    interrupted_ = true;
    terminated_ = terminated_ || terminate;
    emit interrupted();
}

Ending Interrupts::ending_after(Ending ending) const
{
    // A run that succeeded or failed despite a signal keeps its own ending.
    if (!interrupted_ || ending != Ending::Cancelled)
        return ending;
    return terminated_ ? Ending::Terminated : Ending::Interrupted;
}
