// The status line under the panel: whether a reader is attached, on which
// drive, and what it runs (firmware or bootloader), or that another program
// uses it. It follows plugging and unplugging: twice a second it asks the
// host for its drive list (no device is read for that), and only when the
// list changed, an operation has just ended, a reader's drive showed no
// reader files yet (a reader restarting), or another program took or let go
// a reader (its lock is tried, nothing read), does it read the readers'
// identification blocks. Locks are tried and blocks read off the window's
// thread. It never sends a command, reads nothing while an operation runs
// (or the reader restarts after one, as `busy` says), holds each reader
// against other users only while it reads it, and does not take the lock of
// the window's own run for another program's; a look held past the reader
// time limit shows as the reader not answering. The looks themselves are the
// operation runner's, like the runs.
#pragma once

#include "operations/reader_listing.h"

#include <QLabel>
#include <QTimer>

#include <vector>

class OperationRunner;

class ReaderStatus : public QLabel {
    Q_OBJECT
  public:
    // Shows the readers that `runner`'s runs reach, and looks at them
    // through it, never while it runs an operation (or an update's restart
    // goes on).
    explicit ReaderStatus(OperationRunner &runner, QWidget *parent = nullptr);

    // An operation has ended: the next look reads the identification
    // again, since the run may have changed what the reader runs.
    void recheck()
    {
        stale_ = true;
        ++runs_ended_;
    }
    // How often it looks at the drive list (500 ms unless set).
    void look_every(int ms) { timer_.setInterval(ms); }
    // The line for these readers.
    QString describe(const std::vector<AttachedReader> &readers) const;

  private:
    void look();
    // The runner's look off the window's thread: it reads the
    // identification blocks when `read`, or when a reader's drive was taken
    // or let go by another user since the line last showed it.
    void look_off_thread(bool read);
    bool busy() const;
    void identified(std::vector<AttachedReader> readers, unsigned runs_ended_before);
    // Removes the readers whose drive is no longer in the list.
    void drop_gone(std::vector<AttachedReader> *readers) const;

    OperationRunner &runner_;
    QTimer timer_;
    std::vector<RemovableDrive> drives_;
    std::vector<AttachedReader> readers_; // as last shown
    bool stale_ = true;                   // identification to be read at the next idle look
    unsigned runs_ended_ = 0;             // the window's runs ended so far
};
