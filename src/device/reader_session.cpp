#include "device/reader_session.h"

#include "device/native_host.h"

#include <chrono>
#include <thread>

namespace {
// How often a session looks again at a reader another user holds.
constexpr auto kLockPoll = std::chrono::milliseconds(10);
} // namespace

ReaderSetup native_reader_setup(LogSink log)
{
    ReaderSetup setup;
    setup.host = &native_host();
    setup.clock = &monotonic_clock();
    setup.log = std::move(log);
    return setup;
}

ReaderSession::ReaderSession(const ReaderSetup &setup)
    : setup_(setup), watch_(*setup.clock, setup.time_limit_ms)
{
}

void ReaderSession::log(const std::string &line) const
{
    if (setup_.log)
        setup_.log(line);
}

bool ReaderSession::looks_at(char letter) const
{
    return setup_.only_drive == 0 || setup_.only_drive == letter;
}

bool ReaderSession::take(char letter, std::shared_ptr<HostVolume> volume)
{
    if (volume && volume == volume_) {
        letter_ = letter;
        return true;
    }
    let_go();
    if (!volume)
        return false;
    // The wait is for other threads and programs: real time, whatever the
    // session's clock.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(std::max<int64_t>(setup_.lock_wait_ms, 0));
    for (;;) {
        std::string problem;
        if (!watch_.begin())
            return false;
        std::unique_ptr<VolumeLock> lock = volume->try_lock(&problem);
        if (!watch_.end())
            return false;
        if (lock) {
            lock_ = std::move(lock);
            volume_ = std::move(volume);
            letter_ = letter;
            return true;
        }
        if (!problem.empty()) {
            lock_problem_ = problem;
            return false;
        }
        if (std::chrono::steady_clock::now() >= until) {
            met_in_use_ = true;
            return false;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

void ReaderSession::let_go()
{
    lock_.reset();
    volume_.reset();
    letter_ = 0;
}
