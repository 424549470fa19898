// The "WSC" page: the settings group, the six operation buttons, the console,
// the progress bar and Cancel. The operation slots ask what an operation
// needs (a file, a confirmation) and hand it to the operation runner; the
// state slots show what the running operation reports, and the panel words
// how each run ended. The panel holds no worker, thread or session.
#pragma once

#include "operations/OperationRunner.h"

#include <QPointer>
#include <QWidget>

class ChecksPanel;
class Console;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class ReaderStatus;
class RunSummary;
class SettingWSC;
class TransferBar;

class TabWSC : public QWidget {
    Q_OBJECT
  public:
    // Its runs reach readers as `setup` says.
    explicit TabWSC(const ReaderSetup &setup = native_reader_setup(), QWidget *parent = nullptr);
    // The runs end before the widgets go: a dump uses the Checks group's DATs.
    ~TabWSC() override;

    // True while an operation's thread runs; the window asks before closing then.
    bool busy() const;
    // Cancels a running transfer, as Cancel does.
    void cancel_run();
    // True while the firmware update runs and its reader answers: it cannot
    // be cancelled, so the window stays until it ends.
    bool updating() const;

    // Something ran this session (an operation, a file check): the console
    // holds a log that closing loses.
    bool has_run() const { return ran; }

    // A ROM image dropped on the panel: asks whether to check it (the
    // default), FLASH it (as if chosen in FLASH's dialog) or do nothing.
    void dropped_image(const QString &name);
    // Write RAM with a file dropped on the panel: as if chosen in its dialog.
    void write_save_file(const QString &name);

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
    // The runs: their workers, threads and sessions.
    OperationRunner *runner;
    // Which reader is attached, beneath the progress bar.
    ReaderStatus *readerStatus;
    // How the last run ended, beside the reader status.
    RunSummary *summary;
    // Above it, beside Cancel, after a verified dump whose file is named
    // otherwise than its DAT entry: renames the image and its reports to
    // that name.
    QPushButton *renameButton;
    QString renameImage;
    QString renameTo;
    std::shared_ptr<const CheckFindings> renameFindings;
    // The name the save dialogs suggest: from the last Info, dump or file
    // check that knew the cartridge (empty: none yet).
    QString suggestedName;
    bool ran = false;

    // Where a run's start took the focus away from (the button pressed, or
    // the setting its Alt+letter was pressed on), and where the focus went
    // then: it returns at the end unless the user moved it meanwhile.
    QPointer<QWidget> focusBefore;
    QPointer<QWidget> focusDuringRun;

    QPushButton *button_for(Operation operation) const;
    // Its button's words, as the summary names the operation.
    QString operation_name(Operation operation) const;
    void reset_progress();
    // Lines of an action that runs no operation, closed by a separator.
    void show_lines(const QStringList &lines);
    // Busy state, then the run.
    void start(Operation operation, const OperationRequest &request);
    // A run has ended: its summary, and for Info the settings its header
    // gives and the report's separator.
    void run_finished(Operation operation, const Outcome &outcome);
    // The runner takes the next operation: the buttons come back.
    void runner_ready();
    // Whether a reader's drive is attached; without one, says so for
    // `operation` as its run would, before any file is chosen.
    bool reader_attached(Operation operation);
    // `operation` called off by the user before it started: its start line,
    // `why`, and the ending of a cancelled run.
    void end_unstarted(Operation operation, const OperationRequest &request, const QString &why);
    // FLASH and Write RAM once their file is chosen.
    void flash_chosen(const QString &name);
    void write_save_chosen(const QString &name);
    // The dump's question when the header gives more than ROM SIZE: the
    // bytes to dump, 0 to stop.
    int32_t ask_dump_size(const DumpSizeQuestion &question);
    // FLASH's question before the erase, and the update's before the
    // reader restarts.
    FlashAnswer ask_flash(const FlashQuestion &question);
    bool ask_update(const UpdateQuestion &question);
    // What a finished dump or Info tells of the cartridge's name.
    void learn_name(Operation operation, const Outcome &outcome);
    void rename_dump();
};
