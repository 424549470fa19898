// The "WSC" page: the settings group, the six operation buttons, the console,
// the progress bar and Cancel. The operation slots start the operations; the
// state slots show what the running operation reports.
#pragma once

#include "operations/ReaderThread.h"
#include "operations/cartridge_report.h"
#include "operations/request.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class ChecksPanel;
class InfoThread;
class Console;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class ReaderThread;
class ReadROMThread;
class ReadRamThread;
class ReaderStatus;
class RunSummary;
class SettingWSC;
class TransferBar;
class TransferWorker;
struct OperationRequest;
class UpFWThread;
class WriteFlashThread;
class WriteRamThread;

class TabWSC : public QWidget {
    Q_OBJECT
  public:
    // Its runs reach readers as `setup` says.
    explicit TabWSC(const ReaderSetup &setup = native_reader_setup(), QWidget *parent = nullptr);
    // Stops a running worker (a transfer is cancelled, the firmware update
    // is waited for) before the workers are deleted with the panel; a
    // worker held in a call to a reader that stopped answering is let go,
    // and so is an Info that takes longer than Info ever takes.
    ~TabWSC() override;

    // True while a worker's thread runs; the window asks before closing then.
    bool busy() const;
    // Cancels a running transfer, as Cancel does.
    void cancel_run();
    // True while the firmware update runs and its reader answers: it cannot
    // be cancelled, so the window stays until it ends.
    bool updating() const;

  public slots:
    // Operation slots, one per button (Info, Dump, Read RAM, FLASH,
    // Write RAM, Update).
    void push_info();
    void push_read_rom();
    void push_read_ram();
    void push_write_flash();
    void push_write_ram();
    // The firmware update (the name hides QWidget::update(), which only
    // code calling it on a TabWSC itself would notice).
    void update();

    // State slots.
    // Appends a message as one console paragraph, as plain text.
    void info(const QString &);
    void setProgress(int ile, int max);
    // true: idle (operation buttons on, Cancel off); false: busy.
    void setEnabledButtons(bool stan);
    // Shows a result (1 success, 0 failure, others none), closes the report
    // and returns to idle.
    void print_error(int err);

  private:
    ReaderSetup setup;
    SettingWSC *settings;
    ChecksPanel *checks;
    Console *console;
    // Names the phase and shows bytes, rate and time left during transfers.
    TransferBar *progressBar;
    QPushButton *cancelButton;
    QPushButton *infoButton;
    QPushButton *dumpButton;
    QPushButton *readRamButton;
    QPushButton *flashButton;
    QPushButton *writeRamButton;
    QPushButton *updateButton;
    QVBoxLayout *buttonsColumn;
    QHBoxLayout *topRow;
    QVBoxLayout *consoleColumn;
    QHBoxLayout *bottomRow;
    QHBoxLayout *statusRow;
    QVBoxLayout *mainColumn;
    // The workers: children of the panel, created once and restarted for
    // every run.
    ReadROMThread *readRomThread;
    ReadRamThread *readRamThread;
    WriteRamThread *writeRamThread;
    WriteFlashThread *writeFlashThread;
    UpFWThread *upFWThread;
    // Info's reader work, off the window's thread.
    InfoThread *infoThread;
    // Which reader is attached, beneath the progress bar.
    ReaderStatus *readerStatus;
    // How the last run ended, beside the reader status.
    RunSummary *summary;

    std::array<ReaderThread *, 6> workers() const;
    void reset_progress();
    // Lines of an action that runs no worker, closed by a separator.
    void show_lines(const QStringList &lines);
    // Info's endings: the report worded when the thread finished, or the
    // reader not answering (from the watch while a call is still held, or
    // found when the thread finished).
    void info_finished();
    void info_not_answering();
    // A new Info thread, the panel's from now on.
    void make_info_thread();
    // Info threads left behind in a call to a reader that stopped
    // answering; each still holds its reader until the call returns.
    std::vector<QPointer<ReaderThread>> heldThreads;
    // While a thread left behind (or the status line's read) still holds
    // its reader, says so for the operation of `button` instead of starting
    // it (the reader is not free, and no run's commands may go between the
    // held ones): true then.
    bool refused_while_held(QPushButton *button);
    // The ending of the operation of `button` that the reader did not
    // answer, worded `why`: Info's separator and summary, or a run's.
    void end_not_answering(QPushButton *button, const QString &why);
    void forget_ended_held_threads();
    // Whether a run of this panel is held by the reader at drive `letter`.
    bool holds_reader(char letter);
    // A dump waiting for the cartridge header that the Info thread reads
    // first; the dump starts when the header is in (asking about a ROM
    // SIZE below the cartridge's).
    std::optional<OperationRequest> pendingDump;
    // Cancel pressed while the header was read: the dump does not start.
    bool pendingDumpCancelled = false;
    void dump_after_header();
    // Whether a reader's drive is attached; without one, says so for the
    // operation of `button` as its run would, before any file is chosen.
    bool reader_attached(QPushButton *button);
    // The operation of `button` called off by the user before it started:
    // its `start` line, `why`, and the ending of a cancelled run.
    void end_unstarted(QPushButton *button, const QString &start, const QString &why);
    // A transfer or update ended by the reader's time limit while its thread
    // is still held in a reader call: the buttons come back when it ends.
    bool held_run = false;
    void transfer_thread_finished();
    void show_report(ReportStatus status, const CartridgeReport &report);
    // Busy state, then the worker's thread at normal priority.
    void start_worker(QThread *worker);
    // Busy state, then the transfer with `request` (its cancel flag cleared first).
    void start_transfer(TransferWorker *worker, const OperationRequest &request);
};
