// Info's reader work (find, initialise, detect the chip, read the header) on
// a thread of its own, so that a reader that stops answering holds this
// thread and never the window. The panel words the result when the thread
// has finished, or as soon as the reader watch gives up on a held call.
#pragma once

#include "operations/ReaderThread.h"
#include "operations/cartridge_report.h"

#include <atomic>

class InfoThread : public ReaderThread {
    Q_OBJECT
  public:
    using ReaderThread::ReaderThread;

    enum class Ending {
        Reported,     // `status` and `report` hold the run's result
        NotAnswering, // the reader stopped answering during the run
        Dropped,      // the run was already ended by not_answering()
    };

    // Starts Info's steps; without `with_chip` the header alone is read.
    void start_run(bool with_chip = true);

    // The last run's result, for the GUI thread once the thread finished.
    Ending ending = Ending::Dropped;
    ReportStatus status = ReportStatus::NoReader;
    CartridgeReport report;

  signals:
    // From the reader watch: a call has been held past the time limit; the
    // thread goes on waiting for it, and its ending is then Dropped.
    void not_answering();

  protected:
    void run() override;

  private:
    void reader_held() override;
    std::atomic<bool> ended_{false};
    bool with_chip_ = true;
};
