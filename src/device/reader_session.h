// Everything about talking to one reader, in one object that one user holds
// at a time: the host it is reached through, the drive and volume the last
// discovery resolved (held against every other user while the session has
// it), the reply buffer, the scrambling key schedule, the clock and the time
// limit on its calls. Every channel, command-set and bootloader call takes
// the session, as a flash programmer passes its chip context to every chip
// operation; nothing about a reader lives in process-wide variables.
#pragma once

#include "device/blowfish.h"
#include "device/clock.h"
#include "device/host.h"
#include "device/reader_watch.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Where discovery's "FW:<identification>" lines go; the front end chooses.
using LogSink = std::function<void(const std::string &line)>;

// How long a session waits for a reader that another user holds: long
// enough for the status line's identification read, short enough that a
// reader another program runs on is refused at once.
constexpr int64_t kReaderLockWaitMs = 2000;

// What the sessions of a front end are made of, chosen once: the window, the
// command line and the tests each make their own.
struct ReaderSetup {
    Host *host = nullptr;
    Clock *clock = nullptr;
    LogSink log;         // empty: the lines are dropped
    char only_drive = 0; // discovery looks at this drive letter alone; 0: at all
    int64_t time_limit_ms = kReaderTimeLimitMs;
    int64_t lock_wait_ms = kReaderLockWaitMs;
};

// The operating system's drives on the steady clock.
ReaderSetup native_reader_setup(LogSink log = {});

class ReaderSession {
  public:
    static constexpr int kReplyBufferSize = 1024;
    static constexpr int kIdentificationSize = 16;

    explicit ReaderSession(const ReaderSetup &setup);
    ReaderSession(const ReaderSession &) = delete;
    ReaderSession &operator=(const ReaderSession &) = delete;

    const ReaderSetup &setup() const { return setup_; }
    Host &host() const { return *setup_.host; }
    Clock &clock() const { return *setup_.clock; }
    ReaderWatch &watch() { return watch_; }
    void log(const std::string &line) const;
    // Whether discovery looks at drive `letter`.
    bool looks_at(char letter) const;

    // The reader the last discovery resolved: its drive letter (0: none)
    // and the volume every file of the session goes to.
    char letter() const { return letter_; }
    HostVolume *volume() const { return volume_.get(); }
    const std::shared_ptr<HostVolume> &shared_volume() const { return volume_; }
    // Holds `volume`, drive `letter`, for this session alone and resolves
    // the session to it, waiting a moment for another holder to let go.
    // False, with the session resolved to nothing, when it is still held or
    // its lock cannot be taken at all: a reader is never used unguarded.
    // Taking the lock counts as a call to the reader (its time limit).
    bool take(char letter, std::shared_ptr<HostVolume> volume);
    // Lets the resolved reader go for others.
    void let_go();
    // The last discovery passed over a reader that another user held.
    bool met_reader_in_use() const { return met_in_use_; }
    // Why the last discovery could not lock a reader it met (the system's
    // words); empty when it could lock every one.
    const std::string &lock_problem() const { return lock_problem_; }
    void forget_readers_in_use()
    {
        met_in_use_ = false;
        lock_problem_.clear();
    }

    // The buffer short reads and discovery go through.
    uint8_t *reply_buffer() { return reply_; }
    // The identification block the maintenance discovery found.
    uint8_t *identification() { return identification_; }
    BlowfishContext &scrambling() { return scrambling_; }

  private:
    ReaderSetup setup_;
    ReaderWatch watch_;
    // Read by the watch's handler while the session's own thread is held.
    std::atomic<char> letter_{0};
    std::shared_ptr<HostVolume> volume_;
    std::unique_ptr<VolumeLock> lock_;
    bool met_in_use_ = false;
    std::string lock_problem_;
    uint8_t reply_[kReplyBufferSize] = {};
    uint8_t identification_[kIdentificationSize] = {};
    BlowfishContext scrambling_ = {};
};
