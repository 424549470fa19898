#include "ui/TabWSC.h"

#include "maintenance/UpFWThread.h"
#include "operations/InfoReport.h"
#include "operations/InfoThread.h"
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "operations/reader_listing.h"
#include "operations/setting_tables.h"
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

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

// ---- Construction ----------------------------------------------------------

TabWSC::TabWSC(const ReaderSetup &setup, QWidget *parent) : QWidget(parent), setup(setup)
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

    connect(infoButton, &QPushButton::clicked, this, &TabWSC::push_info);
    connect(dumpButton, &QPushButton::clicked, this, &TabWSC::push_read_rom);
    connect(readRamButton, &QPushButton::clicked, this, &TabWSC::push_read_ram);
    connect(flashButton, &QPushButton::clicked, this, &TabWSC::push_write_flash);
    connect(writeRamButton, &QPushButton::clicked, this, &TabWSC::push_write_ram);
    connect(updateButton, &QPushButton::clicked, this, &TabWSC::update);

    readRomThread = new ReadROMThread(setup, this);
    readRamThread = new ReadRamThread(setup, this);
    writeRamThread = new WriteRamThread(setup, this);
    writeFlashThread = new WriteFlashThread(setup, this);
    for (TransferWorker *worker : std::initializer_list<TransferWorker *>{
             readRomThread, readRamThread, writeRamThread, writeFlashThread}) {
        connect(worker, &TransferWorker::set_progress, this, &TabWSC::setProgress);
        connect(worker, &TransferWorker::error, this, &TabWSC::print_error);
        connect(worker, &TransferWorker::log, this, &TabWSC::info);
        connect(worker, &TransferWorker::phase_started, progressBar, &TransferBar::begin_phase);
        connect(cancelButton, &QPushButton::clicked, worker, &TransferWorker::canceled);
        connect(worker, &QThread::finished, this, &TabWSC::transfer_thread_finished);
    }
    connect(cancelButton, &QPushButton::clicked, this, [this] { pendingDumpCancelled = true; });
    // The firmware update cannot be cancelled: Cancel does not reach it.
    upFWThread = new UpFWThread(setup, this);
    connect(upFWThread, &UpFWThread::set_progress, this, &TabWSC::setProgress);
    connect(upFWThread, &UpFWThread::error, this, &TabWSC::print_error);
    connect(upFWThread, &UpFWThread::show, this, &TabWSC::info);
    connect(upFWThread, &QThread::finished, this, &TabWSC::transfer_thread_finished);
    make_info_thread();

    // Beneath the existing rows, so that they keep their places; it asks
    // busy(), so it comes after the workers.
    // A reader that an update restarted is left alone until it is back.
    readerStatus = new ReaderStatus(
        setup, [this] { return busy() || upFWThread->reader_restarting(); },
        [this](char letter) { return holds_reader(letter); }, this);
    readerStatus->setObjectName(QStringLiteral("readerStatus"));
    summary = new RunSummary(this);
    statusRow->addWidget(summary, 1);
    statusRow->addWidget(readerStatus);
    mainColumn->addLayout(statusRow);
    const std::pair<ReaderThread *, QPushButton *> named[] = {{readRomThread, dumpButton},
                                                              {readRamThread, readRamButton},
                                                              {writeRamThread, writeRamButton},
                                                              {writeFlashThread, flashButton},
                                                              {upFWThread, updateButton}};
    for (const auto &[worker, button] : named) {
        const auto ended = [this, worker = worker, button = button] {
            summary->show_outcome(button->text(), worker->outcome());
        };
        if (auto *transfer = qobject_cast<TransferWorker *>(worker))
            connect(transfer, &TransferWorker::error, this, ended);
        else
            connect(upFWThread, &UpFWThread::error, this, ended);
    }
    new FileDrop(this);

    reset_progress();
    setEnabledButtons(true);
    info(tr("Halvo Driver Series for WS/WSC 1.0 started."));
    // Runs that an earlier start did not see end (killed, or the power lost).
    for (const UnfinishedRun &run : UnfinishedRuns::take_left_behind())
        info(UnfinishedRuns::words(run));
    connect(checks, &ChecksPanel::lines, this, [this](const QStringList &l) { show_lines(l); });
    checks->load_dat_folder(DatLibrary::default_folder());
}

namespace {

// How often closing looks whether the worker it waits for is held by a
// reader that stopped answering.
constexpr unsigned long kCloseWaitStepMs = 250;
// How long closing waits for Info: longer than a whole Info takes on a
// reader that answers.
constexpr unsigned long kInfoCloseWaitMs = 2000;

// A worker's thread held in a call to a reader that stopped answering may
// never return, and deleting a thread that runs aborts the program: the
// panel lets it go and it deletes itself if it ever ends (else the process
// ends with it). Once it returns it reaches nothing the panel owned: after
// the time limit every reader call fails at once (nothing starts the next
// discovery without the panel), and Info keeps its results to itself.
void let_go(ReaderThread *worker)
{
    worker->setParent(nullptr);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (worker->isFinished())
        worker->deleteLater();
}

// How a run ends that the reader never answered, worded `why`.
Outcome not_answering(const QString &why)
{
    Outcome held;
    held.reason = Reason::NotAnswering;
    held.reason_text = why;
    return held;
}

} // namespace

TabWSC::~TabWSC()
{
    // Info only reads, for this panel: one that takes longer than Info ever
    // takes is left to end on its own, without waiting for the time limit.
    if (!infoThread->wait(kInfoCloseWaitMs))
        let_go(infoThread);
    // A run going on ends the usual way, at its next block (its output
    // discarded); it is waited for, since it uses the panel's DATs. Only a
    // thread the reader's time limit gave up on is not.
    cancel_run();
    for (ReaderThread *worker : workers()) {
        if (worker == infoThread)
            continue;
        while (!worker->wait(kCloseWaitStepMs)) {
            if (worker->held_by_reader()) {
                let_go(worker);
                break;
            }
        }
    }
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
}

void TabWSC::show_lines(const QStringList &lines)
{
    for (const QString &line : lines)
        info(line);
    console->append_separator();
}

void TabWSC::print_error(int err)
{
    if (err == 0)
        info(tr(">Operation failure."));
    else if (err == 1)
        info(tr(">Success!"));
    console->append_separator();
    reset_progress();
    // A slot waits for its worker's thread: no start while a held call
    // keeps a thread.
    const auto held = [](const ReaderThread *w) { return w->isRunning() && w->held_by_reader(); };
    const std::array<ReaderThread *, 6> all = workers();
    if (std::any_of(all.begin(), all.end(), held)) {
        held_run = true;
        return;
    }
    setEnabledButtons(true);
    readerStatus->recheck();
}

void TabWSC::transfer_thread_finished()
{
    if (!held_run || busy())
        return;
    held_run = false;
    setEnabledButtons(true);
    readerStatus->recheck();
}

void TabWSC::reset_progress()
{
    progressBar->rest();
}

std::array<ReaderThread *, 6> TabWSC::workers() const
{
    return {readRomThread, readRamThread, writeRamThread, writeFlashThread, upFWThread, infoThread};
}

bool TabWSC::busy() const
{
    for (const ReaderThread *worker : workers())
        if (worker->isRunning())
            return true;
    return false;
}

bool TabWSC::updating() const
{
    return upFWThread->isRunning() && !upFWThread->held_by_reader();
}

void TabWSC::cancel_run()
{
    pendingDumpCancelled = true;
    for (ReaderThread *worker : workers())
        if (auto *transfer = qobject_cast<TransferWorker *>(worker))
            transfer->canceled();
}

void TabWSC::start_worker(QThread *worker)
{
    setEnabledButtons(false);
    worker->start(QThread::NormalPriority);
}

void TabWSC::start_transfer(TransferWorker *worker, const OperationRequest &request)
{
    // The worker reports its result a moment before its thread ends, and a
    // start while it still runs would be ignored.
    worker->wait();
    setEnabledButtons(false);
    worker->start_run(request);
}

// ---- Operation slots -------------------------------------------------------

namespace {

// The size the worker is given; files past 2 GB are capped so that the
// worker refuses them instead of seeing a wrapped size.
int file_size_of(const QString &name)
{
    return static_cast<int>(qMin<qint64>(QFileInfo(name).size(), INT_MAX));
}

} // namespace

bool TabWSC::reader_attached(QPushButton *button)
{
    if (reader_drive_present(*setup.host))
        return true;
    Outcome none;
    none.reason = Reason::NoReader;
    none.reason_text = tr("Can not found WSC Driver.");
    info(none.reason_text);
    info(tr("Plug in the reader and wait for its drive to appear (see Troubleshooting in the "
            "README)."));
    summary->show_outcome(button->text(), none);
    print_error(0);
    return false;
}

void TabWSC::end_unstarted(QPushButton *button, const QString &start, const QString &why)
{
    info(start);
    info(why);
    Outcome cancelled;
    cancelled.result = Outcome::Result::Cancelled;
    cancelled.reason = Reason::Cancelled;
    summary->show_outcome(button->text(), cancelled);
    print_error(0);
}

void TabWSC::forget_ended_held_threads()
{
    heldThreads.erase(std::remove_if(heldThreads.begin(), heldThreads.end(),
                                     [](const QPointer<ReaderThread> &t) {
                                         return t.isNull() || !t->isRunning();
                                     }),
                      heldThreads.end());
}

bool TabWSC::holds_reader(char letter)
{
    forget_ended_held_threads();
    const auto held_there = [letter](const ReaderThread *t) {
        return t->isRunning() && t->held_drive() == letter;
    };
    const std::array<ReaderThread *, 6> all = workers();
    return std::any_of(heldThreads.begin(), heldThreads.end(), held_there) ||
           std::any_of(all.begin(), all.end(), held_there);
}

bool TabWSC::refused_while_held(QPushButton *button)
{
    forget_ended_held_threads();
    if (heldThreads.empty() && !readerStatus->held())
        return false;
    const QString why = tr("The reader does not answer");
    info(why);
    info(tr("An earlier call to the reader has not returned yet; unplug the reader and plug it "
            "in again."));
    end_not_answering(button, why);
    return true;
}

void TabWSC::end_not_answering(QPushButton *button, const QString &why)
{
    if (button == infoButton) {
        console->append_separator();
        summary->show_info(button->text(), ReportStatus::NoResponse, CartridgeReport(), why);
        return;
    }
    summary->show_outcome(button->text(), not_answering(why));
    print_error(0);
}

void TabWSC::push_info()
{
    if (refused_while_held(infoButton))
        return;
    setEnabledButtons(false);
    infoThread->start_run(true);
}

void TabWSC::make_info_thread()
{
    infoThread = new InfoThread(setup, this);
    connect(infoThread, &QThread::finished, this, &TabWSC::info_finished);
    connect(infoThread, &InfoThread::not_answering, this, &TabWSC::info_not_answering);
}

void TabWSC::info_not_answering()
{
    // The held thread may never return: it is left to end on its own, and
    // the panel goes on with a new one.
    auto *held = infoThread;
    held->disconnect(this);
    let_go(held);
    heldThreads.emplace_back(held);
    make_info_thread();
    const QString why = tr("The reader does not answer");
    if (pendingDump) {
        // A dump that waited for the header ends before its transfer began.
        const QString file = pendingDump->file;
        pendingDump.reset();
        info(tr("Reading data from ROM to file:") + QLatin1Char('\n') + file);
        info(why);
        return end_not_answering(dumpButton, why);
    }
    info(why);
    end_not_answering(infoButton, why);
    setEnabledButtons(true);
    readerStatus->recheck();
}

void TabWSC::info_finished()
{
    setEnabledButtons(true);
    readerStatus->recheck();
    if (infoThread->ending == InfoThread::Ending::NotAnswering)
        return info_not_answering();
    if (pendingDump)
        return dump_after_header();
    if (infoThread->ending == InfoThread::Ending::Reported)
        show_report(infoThread->status, infoThread->report);
}

void TabWSC::show_report(ReportStatus status, const CartridgeReport &report)
{
    const QStringList lines = InfoReport::lines(status, report);
    for (const QString &line : lines)
        info(line);
    summary->show_info(infoButton->text(), status, report, lines.value(lines.size() - 1));
    const GameInfo &game = report.game;
    if (status == ReportStatus::Ok && game.rom_size != 0) {
        settings->selectRomSize(game.rom_size);
        settings->setRamType(game.save_type); // also shows it in the RAM TYPE choice
        settings->selectRamSize(game.save_size);
    }
    console->append_separator();
}

void TabWSC::push_read_rom()
{
    if (refused_while_held(dumpButton) || !reader_attached(dumpButton))
        return;
    const QString name = save_file_name(this, tr("Read ROM to..."), QStringLiteral("."),
                                        tr("WS/WSC Rom (*.ws *.wsc)"));
    if (name.isEmpty())
        return;
    OperationRequest request;
    request.file = name;
    request.rom_size = settings->getRomSize();
    request.checks = checks->options();
    // The header first: a ROM SIZE below the cartridge's is asked about.
    pendingDump = request;
    pendingDumpCancelled = false;
    setEnabledButtons(false);
    infoThread->start_run(false);
}

namespace {

// The ROM SIZE choice that holds `bytes`: the smallest not below it.
const SettingChoice *rom_size_holding(int bytes)
{
    for (const SettingChoice &row : kRomSizes)
        if (row.value >= bytes)
            return &row;
    return nullptr;
}

} // namespace

void TabWSC::dump_after_header()
{
    OperationRequest request = *pendingDump;
    pendingDump.reset();
    if (pendingDumpCancelled)
        return end_unstarted(
            dumpButton, tr("Reading data from ROM to file:") + QLatin1Char('\n') + request.file,
            tr("Cancelled by the user."));
    const bool read = infoThread->ending == InfoThread::Ending::Reported &&
                      infoThread->status == ReportStatus::Ok;
    const int header = read ? infoThread->report.game.rom_size : 0;
    const SettingChoice *whole = rom_size_holding(header);
    const SettingChoice *chosen = rom_size_holding(request.rom_size);
    // Without a header that names a larger size, the dump goes as asked
    // (one that cannot reach the reader says so itself).
    if (header > request.rom_size && whole && chosen) {
        const QString use = QLatin1String(whole->label);
        const QString keep = QLatin1String(chosen->label);
        const int answer =
            choose(this, tr("Dump"),
                   tr("The cartridge header gives %1 (%2), more than ROM SIZE %3. Dump %2?")
                       .arg(RunSummary::size_text(uint64_t(header)), use, keep),
                   {tr("Use %1").arg(use), tr("Keep %1").arg(keep), tr("Cancel")});
        if (answer == 0) {
            request.rom_size = whole->value;
            settings->selectRomSize(whole->value);
        } else if (answer != 1) {
            return;
        }
    }
    start_transfer(readRomThread, request);
    info(tr("Reading data from ROM to file:") + QLatin1Char('\n') + request.file);
}

void TabWSC::push_read_ram()
{
    if (refused_while_held(readRamButton) || !reader_attached(readRamButton))
        return;
    const QString name =
        save_file_name(this, tr("Read SRAM to..."), QStringLiteral("."), tr("WS/WSC Save (*.sav)"));
    if (name.isEmpty())
        return;
    OperationRequest request;
    request.file = name;
    request.ram_size = settings->getRamSize();
    request.ram_type = settings->getRamType();
    request.checks = checks->options();
    request.read_twice = settings->read_twice();
    start_transfer(readRamThread, request);
    info(tr("Reading save to file:") + QLatin1Char('\n') + name);
}

void TabWSC::push_write_flash()
{
    if (refused_while_held(flashButton) || !reader_attached(flashButton))
        return;
    const QString name = open_file_name(this, tr("Get ROM File."), QStringLiteral("."),
                                        tr("WS/WSC ROM Files (*.ws *.wsc)"));
    if (name.isEmpty())
        return;
    OperationRequest request;
    request.file = name;
    request.verify = settings->getCheckType();
    request.stable = settings->getFlaType() == 0;
    request.file_size = file_size_of(name);
    start_transfer(writeFlashThread, request);
    info(tr("Writing rom to cartridge from file:") + QLatin1Char('\n') + name);
}

void TabWSC::push_write_ram()
{
    if (refused_while_held(writeRamButton) || !reader_attached(writeRamButton))
        return;
    const QString name = open_file_name(this, tr("Get Save File."), QStringLiteral("."),
                                        tr("WS/WSC Save Files (*.sav)"));
    if (name.isEmpty())
        return;
    // More than the RAM SIZE chosen wraps over its start: written only when
    // the user says so. With no RAM SIZE chosen the worker goes by the
    // cartridge's header, or by the size the cartridge answers to.
    OperationRequest request;
    request.file = name;
    request.file_size = file_size_of(name);
    request.ram_size = settings->getRamSize();
    request.allow_oversize = request.ram_size > 0 && request.file_size > request.ram_size;
    const QString start = tr("Writing save to cartridge from file:") + QLatin1Char('\n') + name;
    if (request.allow_oversize &&
        !confirm(this, tr("Write RAM"),
                 tr("The file (%1 bytes) is larger than the save memory (%2 bytes). Writing it "
                    "overwrites the start of the save memory again. Write it anyway?")
                     .arg(request.file_size)
                     .arg(request.ram_size)))
        return end_unstarted(writeRamButton, start, tr("The save was not written."));
    request.verify = settings->getCheckType();
    request.backup = settings->backup_before_write();
    start_transfer(writeRamThread, request);
    info(start);
}

void TabWSC::update()
{
    if (refused_while_held(updateButton))
        return;
    // Like the transfer slots: the last run may still be finishing.
    upFWThread->wait();
    start_worker(upFWThread);
}
