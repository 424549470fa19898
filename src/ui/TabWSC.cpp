#include "ui/TabWSC.h"

#include "checks/rom_header.h"
#include "operations/DatLibrary.h"
#include "operations/cartridge_identity.h"
#include "operations/dump_names.h"
#include "operations/run_texts.h"
#include "operations/setting_tables.h"
#include "operations/size_words.h"
#include "operations/unfinished_runs.h"
#include "ui/ChecksPanel.h"
#include "ui/Console.h"
#include "ui/FileDrop.h"
#include "ui/ReaderStatus.h"
#include "ui/RunSummary.h"
#include "ui/SettingWSC.h"
#include "ui/TransferBar.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"
#include "ui/mnemonic.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

// ---- Construction ----------------------------------------------------------

TabWSC::TabWSC(const ReaderSetup &setup, QWidget *parent) : QWidget(parent)
{
    settings = new SettingWSC(this);
    checks = new ChecksPanel(this);
    console = new Console(this);
    progressBar = new TransferBar([clock = setup.clock] { return clock->now_us(); }, this);
    cancelButton = new QPushButton(tr("Cancel"), this);
    infoButton = new QPushButton(tr("Info"), this);
    dumpButton = new QPushButton(tr("Dump"), this);
    readRamButton = new QPushButton(tr("Read RAM"), this);
    flashButton = new QPushButton(tr("FLASH"), this);
    writeRamButton = new QPushButton(tr("Write RAM"), this);
    updateButton =
        new QPushButton(QIcon(QStringLiteral(":/src/images/update.png")), tr("Update"), this);
    // Names for finding the controls (tests, accessibility tools).
    settings->setObjectName(QStringLiteral("settings"));
    checks->setObjectName(QStringLiteral("checks"));
    console->setObjectName(QStringLiteral("console"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    infoButton->setObjectName(QStringLiteral("infoButton"));
    dumpButton->setObjectName(QStringLiteral("dumpButton"));
    readRamButton->setObjectName(QStringLiteral("readRamButton"));
    flashButton->setObjectName(QStringLiteral("flashButton"));
    writeRamButton->setObjectName(QStringLiteral("writeRamButton"));
    updateButton->setObjectName(QStringLiteral("updateButton"));

    infoButton->setToolTip(tr("Show cartridge information!"));
    dumpButton->setToolTip(tr("Dump ROM from cartridge!"));
    readRamButton->setToolTip(tr("Read SRAM from cartridge!"));
    flashButton->setToolTip(tr("Flash ROM to a writeable cartridge!"));
    writeRamButton->setToolTip(tr("Write SRAM to cartridge!"));
    updateButton->setToolTip(tr("Update Firmwaree!"));
    // Alt+letter for each button; the letters differ across the panel.
    const std::pair<QPushButton *, char> keys[] = {
        {infoButton, 'I'},     {dumpButton, 'D'},   {readRamButton, 'R'}, {flashButton, 'F'},
        {writeRamButton, 'W'}, {updateButton, 'U'}, {cancelButton, 'C'}};
    for (const auto &[button, key] : keys)
        add_mnemonic(button, key);

    buttonsColumn = new QVBoxLayout;
    topRow = new QHBoxLayout;
    consoleColumn = new QVBoxLayout;
    bottomRow = new QHBoxLayout;
    statusRow = new QHBoxLayout;
    mainColumn = new QVBoxLayout;
    buttonsColumn->addWidget(infoButton);
    buttonsColumn->addWidget(dumpButton);
    buttonsColumn->addWidget(readRamButton);
    buttonsColumn->addWidget(flashButton);
    buttonsColumn->addWidget(writeRamButton);
    buttonsColumn->addWidget(updateButton);
    // The settings, the checks and the buttons side by side, so that the
    // console below has room for a run's result and verdict.
    topRow->addWidget(settings);
    topRow->addWidget(checks);
    topRow->addLayout(buttonsColumn);
    consoleColumn->addWidget(console);
    bottomRow->addWidget(progressBar);
    bottomRow->addWidget(cancelButton);
    mainColumn->addLayout(topRow);
    mainColumn->addLayout(consoleColumn);
    mainColumn->addLayout(bottomRow);
    setLayout(mainColumn);
    // Tab goes as the eye does: the settings, the checks, the buttons
    // column, then the console and Cancel beneath them.
    auto *newOutput = console->findChild<QPushButton *>(QStringLiteral("newOutputButton"));
    setTabOrder(updateButton, console);
    setTabOrder(console, newOutput);
    setTabOrder(newOutput, cancelButton);

    connect(infoButton, &QPushButton::clicked, this, &TabWSC::push_info);
    connect(dumpButton, &QPushButton::clicked, this, &TabWSC::push_read_rom);
    connect(readRamButton, &QPushButton::clicked, this, &TabWSC::push_read_ram);
    connect(flashButton, &QPushButton::clicked, this, &TabWSC::push_write_flash);
    connect(writeRamButton, &QPushButton::clicked, this, &TabWSC::push_write_ram);
    connect(updateButton, &QPushButton::clicked, this, &TabWSC::update);

    runner = new OperationRunner(setup, this);
    connect(runner, &OperationRunner::log, this, &TabWSC::info);
    connect(runner, &OperationRunner::set_progress, this, &TabWSC::setProgress);
    connect(runner, &OperationRunner::phase_started, progressBar, &TransferBar::begin_phase);
    connect(runner, &OperationRunner::error, this, &TabWSC::print_error);
    connect(runner, &OperationRunner::finished, this, &TabWSC::run_finished);
    connect(runner, &OperationRunner::ready, this, &TabWSC::runner_ready);
    // The firmware update cannot be cancelled: Cancel does not reach it.
    connect(cancelButton, &QPushButton::clicked, runner, &OperationRunner::cancel);
    runner->answer_dump_size_with(
        [this](const DumpSizeQuestion &question) { return ask_dump_size(question); });
    runner->answer_flash_with(
        [this](const FlashQuestion &question) { return ask_flash(question); });
    runner->answer_update_with(
        [this](const UpdateQuestion &question) { return ask_update(question); });

    // Beneath the existing rows, so that they keep their places.
    readerStatus = new ReaderStatus(*runner, this);
    readerStatus->setObjectName(QStringLiteral("readerStatus"));
    summary = new RunSummary(this);
    renameButton = new QPushButton(this);
    renameButton->setObjectName(QStringLiteral("renameButton"));
    renameButton->hide();
    connect(renameButton, &QPushButton::clicked, this, &TabWSC::rename_dump);
    // Above the summary, where the resting progress bar leaves room and the
    // summary keeps all of its own.
    bottomRow->insertWidget(1, renameButton);
    statusRow->addWidget(summary, 1);
    statusRow->addWidget(readerStatus);
    mainColumn->addLayout(statusRow);
    new FileDrop(this);

    reset_progress();
    setEnabledButtons(true);
    info(tr("Halvo Driver Series for WS/WSC 1.0 started."));
    // Runs that an earlier start did not see end (killed, or the power lost).
    for (const UnfinishedRun &run : UnfinishedRuns::take_left_behind())
        info(UnfinishedRuns::words(run));
    connect(checks, &ChecksPanel::lines, this, [this](const QStringList &l) {
        ran = true;
        show_lines(l);
    });
    connect(checks, &ChecksPanel::named, this,
            [this](const QString &name) { suggestedName = name; });
    checks->load_dat_folder(DatLibrary::default_folder());
}

TabWSC::~TabWSC()
{
    delete runner;
}

// ---- State slots -----------------------------------------------------------

void TabWSC::info(const QString &message)
{
    console->append(message);
}

void TabWSC::setProgress(int ile, int max)
{
    progressBar->report(ile, max);
}

void TabWSC::setEnabledButtons(bool stan)
{
    for (QPushButton *button :
         {infoButton, dumpButton, readRamButton, flashButton, writeRamButton, updateButton})
        button->setEnabled(stan);
    cancelButton->setEnabled(!stan);
    checks->setEnabled(stan); // the DATs stay as they are while a worker uses them
    // A run takes its settings when it starts: changing them meanwhile would
    // seem to change the run.
    settings->setEnabled(stan);
}

void TabWSC::show_lines(const QStringList &lines)
{
    for (const QString &line : lines)
        info(line);
    console->append_separator();
}

void TabWSC::print_error(int err)
{
    const QString result = OperationRunner::result_line(err);
    if (!result.isEmpty())
        info(result);
    console->append_separator();
    reset_progress();
    // A run held in a call keeps its thread: the buttons come back when it
    // returns (runner_ready).
    if (!runner->running())
        runner_ready();
}

void TabWSC::runner_ready()
{
    setEnabledButtons(true);
    // The focus goes back where the run's start took it from, unless the
    // user has put it elsewhere meanwhile.
    if (focusBefore && window()->focusWidget() == focusDuringRun)
        focusBefore->setFocus(Qt::OtherFocusReason);
    focusBefore = nullptr;
    readerStatus->recheck();
}

void TabWSC::reset_progress()
{
    progressBar->rest();
}

bool TabWSC::busy() const
{
    return runner->busy();
}

bool TabWSC::updating() const
{
    return runner->updating();
}

void TabWSC::cancel_run()
{
    runner->cancel();
}

QPushButton *TabWSC::button_for(Operation operation) const
{
    switch (operation) {
    case Operation::Info:
        return infoButton;
    case Operation::Dump:
        return dumpButton;
    case Operation::ReadSave:
        return readRamButton;
    case Operation::Flash:
        return flashButton;
    case Operation::WriteSave:
        return writeRamButton;
    case Operation::Update:
        return updateButton;
    }
    return infoButton;
}

QString TabWSC::operation_name(Operation operation) const
{
    return without_mnemonic(button_for(operation)->text());
}

void TabWSC::start(Operation operation, const OperationRequest &request)
{
    ran = true;
    renameButton->hide();
    summary->show_running(operation_name(operation));
    QWidget *focused = window()->focusWidget();
    setEnabledButtons(false);
    // The firmware update cannot be cancelled: Cancel does not look as if
    // it could.
    if (operation == Operation::Update)
        cancelButton->setEnabled(false);
    // The focus moves on from a control the run disables (the button
    // pressed, or the setting its Alt+letter was pressed on); it comes back
    // there at the end.
    focusDuringRun = window()->focusWidget();
    focusBefore = focusDuringRun != focused ? focused : nullptr;
    // Refused (a held call keeps the reader): its ending is out already.
    if (!runner->start(operation, request))
        runner_ready();
}

void TabWSC::run_finished(Operation operation, const Outcome &outcome)
{
    const QString name = operation_name(operation);
    // Called off at a question: the console shows nothing of it, the
    // summary no longer says it runs.
    if (outcome.called_off)
        return summary->show_outcome(name, outcome);
    learn_name(operation, outcome);
    if (operation != Operation::Info)
        return summary->show_outcome(name, outcome);
    summary->show_info(name, outcome);
    if (outcome.succeeded() && outcome.cartridge && outcome.cartridge->game.rom_size != 0) {
        const GameInfo &game = outcome.cartridge->game;
        settings->selectRomSize(game.rom_size);
        settings->setRamType(game.save_type); // also shows it in the RAM TYPE choice
        settings->selectRamSize(game.save_size);
    }
    console->append_separator();
}

void TabWSC::learn_name(Operation operation, const Outcome &outcome)
{
    if (!outcome.succeeded())
        return;
    if (operation == Operation::Info && outcome.cartridge && outcome.cartridge->game.rom_size != 0)
        suggestedName = DumpNames::from_header(checks::decode_footer(outcome.cartridge->footer));
    if (operation != Operation::Dump || !outcome.checks || outcome.files.isEmpty())
        return;
    const checks::Report &report = outcome.checks->report;
    const QString name = DumpNames::for_image(report.scan, report.verdict);
    if (!name.isEmpty())
        suggestedName = name;
    // A verified dump named otherwise than its DAT entry: offered the name.
    const QString image = outcome.files.first();
    if (report.verdict.kind != checks::DatVerdict::Verified || QFileInfo(image).fileName() == name)
        return;
    renameImage = image;
    renameTo = name;
    renameFindings = outcome.checks;
    // An "&" in a DAT's name is no mnemonic.
    renameButton->setText(with_mnemonic(
        tr("Rename to %1").arg(QString(name).replace(QLatin1Char('&'), QLatin1String("&&"))),
        QLatin1Char('G')));
    renameButton->setToolTip(tr("Rename the image and its reports to the name of its DAT entry"));
    renameButton->show();
}

void TabWSC::rename_dump()
{
    renameButton->hide();
    CheckFindings found = *renameFindings;
    QString renamed;
    show_lines(DumpNames::rename(renameImage, found, renameTo, &renamed));
}

// ---- Operation slots -------------------------------------------------------

namespace {

// The size the worker is given; files past 2 GB are capped so that the
// worker refuses them instead of seeing a wrapped size.
int file_size_of(const QString &name)
{
    return static_cast<int>(qMin<qint64>(QFileInfo(name).size(), INT_MAX));
}

// A size as the ROM SIZE choices give it, in megabits: "48 Mb".
QString megabits_text(int32_t bytes)
{
    constexpr double kMegabit = 1024 * 1024 / 8;
    return QStringLiteral("%1 Mb").arg(bytes / kMegabit);
}

// The ROM SIZE choice's label for `bytes`.
QString rom_size_label(int32_t bytes)
{
    for (const SettingChoice &row : kRomSizes)
        if (row.value == bytes)
            return QLatin1String(row.label);
    return QString();
}

} // namespace

bool TabWSC::reader_attached(Operation operation)
{
    if (reader_drive_present(*runner->setup().host))
        return true;
    Outcome none;
    none.reason = Reason::NoReader;
    none.reason_text = tr("Can not found WSC Driver.");
    info(none.reason_text);
    info(RunTexts::plug_in_hint());
    summary->show_outcome(operation_name(operation), none);
    print_error(0);
    return false;
}

void TabWSC::end_unstarted(Operation operation, const OperationRequest &request, const QString &why)
{
    info(OperationRunner::start_line(operation, request));
    info(why);
    Outcome cancelled;
    cancelled.result = Outcome::Result::Cancelled;
    cancelled.reason = Reason::Cancelled;
    summary->show_outcome(operation_name(operation), cancelled);
    print_error(0);
}

void TabWSC::push_info()
{
    if (runner->refuse_while_held(Operation::Info))
        return;
    start(Operation::Info, OperationRequest());
}

void TabWSC::push_read_rom()
{
    if (runner->refuse_while_held(Operation::Dump) || !reader_attached(Operation::Dump))
        return;
    const QString suffix = QFileInfo(suggestedName).suffix();
    const QString name =
        save_file_name(this, tr("Read ROM to..."), tr("WS/WSC Rom (*.ws *.wsc)"), suggestedName,
                       suffix.isEmpty() ? QStringLiteral("ws") : suffix);
    if (name.isEmpty())
        return;
    OperationRequest request;
    request.file = name;
    request.rom_size = settings->getRomSize();
    request.checks = checks->options();
    // The run reads the header first and asks about a ROM SIZE below it.
    start(Operation::Dump, request);
}

int32_t TabWSC::ask_dump_size(const DumpSizeQuestion &question)
{
    const QString use = rom_size_label(question.whole);
    const QString keep = rom_size_label(question.chosen);
    const QString header = size_words(question.header);
    // Beyond its header's size (a homebrew tool's wrong size code), or a
    // header that gives more than ROM SIZE.
    const QString text =
        question.data > question.header
            ? tr("The cartridge holds %1, more than its header gives (%2). Dump %1?")
                  .arg(size_words(question.data), header)
            : tr("The cartridge header gives %1 (%2), more than ROM SIZE %3. Dump %4, the "
                 "smallest ROM SIZE that holds it?")
                  .arg(header, megabits_text(question.header), keep, use);
    const int answer = choose(this, tr("Dump"), text,
                              {tr("Use %1").arg(use), tr("Keep %1").arg(keep), tr("Cancel")});
    if (answer == 0) {
        settings->selectRomSize(question.whole);
        return question.whole;
    }
    return answer == 1 ? question.chosen : 0;
}

void TabWSC::push_read_ram()
{
    if (runner->refuse_while_held(Operation::ReadSave) || !reader_attached(Operation::ReadSave))
        return;
    const QString name =
        save_file_name(this, tr("Read SRAM to..."), tr("WS/WSC Save (*.sav)"),
                       suggestedName.isEmpty()
                           ? QString()
                           : QFileInfo(suggestedName).completeBaseName() + QLatin1String(".sav"),
                       QStringLiteral("sav"));
    if (name.isEmpty())
        return;
    OperationRequest request;
    request.file = name;
    request.ram_size = settings->getRamSize();
    request.ram_type = settings->getRamType();
    request.checks = checks->options();
    request.read_twice = settings->read_twice();
    start(Operation::ReadSave, request);
}

void TabWSC::push_write_flash()
{
    if (runner->refuse_while_held(Operation::Flash) || !reader_attached(Operation::Flash))
        return;
    const QString name =
        open_file_name(this, tr("Get ROM File."), tr("WS/WSC ROM Files (*.ws *.wsc)"));
    if (!name.isEmpty())
        flash_chosen(name);
}

void TabWSC::dropped_image(const QString &name)
{
    // A dropped file is often one to look at: checking it writes nothing.
    const int answer =
        choose(this, tr("Dropped image"),
               tr("What should be done with %1?\n\nCheck it: its checksums, its header and its DAT "
                  "entry, without a reader; nothing is written.\nFLASH it: erase a rewritable "
                  "cartridge and write the image into it (asked again before the erase).")
                   .arg(QDir::toNativeSeparators(name)),
               {tr("Check it"), tr("FLASH it"), tr("Do nothing")});
    if (answer == 0)
        checks->check(name);
    else if (answer == 1 && !runner->refuse_while_held(Operation::Flash) &&
             reader_attached(Operation::Flash))
        flash_chosen(name);
}

FlashAnswer TabWSC::ask_flash(const FlashQuestion &question)
{
    switch (choose(this, tr("FLASH"), RunQuestions::flash_text(question),
                   {tr("Dump it first"), tr("Erase and FLASH"), tr("Cancel")})) {
    case 0:
        return FlashAnswer::DumpFirst;
    case 1:
        return FlashAnswer::Erase;
    default:
        return FlashAnswer::Cancel;
    }
}

bool TabWSC::ask_update(const UpdateQuestion &question)
{
    return choose(this, tr("Update"), RunQuestions::update_text(question),
                  {tr("Update"), tr("Cancel")}) == 0;
}

void TabWSC::flash_chosen(const QString &name)
{
    OperationRequest request;
    request.file = name;
    request.verify = settings->getCheckType();
    request.stable = settings->getFlaType() == 0;
    request.file_size = file_size_of(name);
    start(Operation::Flash, request);
}

void TabWSC::push_write_ram()
{
    if (runner->refuse_while_held(Operation::WriteSave) || !reader_attached(Operation::WriteSave))
        return;
    const QString name =
        open_file_name(this, tr("Get Save File."), tr("WS/WSC Save Files (*.sav)"));
    if (!name.isEmpty())
        write_save_chosen(name);
}

void TabWSC::write_save_file(const QString &name)
{
    if (!runner->refuse_while_held(Operation::WriteSave) && reader_attached(Operation::WriteSave))
        write_save_chosen(name);
}

void TabWSC::write_save_chosen(const QString &name)
{
    // More than the RAM SIZE chosen wraps over its start: written only when
    // the user says so. With no RAM SIZE chosen the worker goes by the
    // cartridge's header, or by the size the cartridge answers to.
    OperationRequest request;
    request.file = name;
    request.file_size = file_size_of(name);
    request.ram_size = settings->getRamSize();
    request.allow_oversize = request.ram_size > 0 && request.file_size > request.ram_size;
    if (request.allow_oversize &&
        !confirm(this, tr("Write RAM"),
                 tr("The file (%1) is larger than the save memory (%2). Writing it "
                    "overwrites the start of the save memory again. Write it anyway?")
                     .arg(size_words(uint64_t(request.file_size)),
                          size_words(uint64_t(request.ram_size)))))
        return end_unstarted(Operation::WriteSave, request, tr("The save was not written."));
    request.verify = settings->getCheckType();
    request.backup = settings->backup_before_write();
    start(Operation::WriteSave, request);
}

void TabWSC::update()
{
    if (runner->refuse_while_held(Operation::Update))
        return;
    start(Operation::Update, OperationRequest());
}
