#include "TabWSC.h"

#include "ChecksPanel.h"
#include "Console.h"
#include "DumpCheck.h"
#include "FileDrop.h"
#include "InfoThread.h"
#include "ReadROMThread.h"
#include "ReadRamThread.h"
#include "ReaderStatus.h"
#include "SettingWSC.h"
#include "TransferBar.h"
#include "UpFWThread.h"
#include "WriteFlashThread.h"
#include "WriteRamThread.h"
#include "cartridge_commands.h"
#include "cartridge_info.h"
#include "cartridge_map.h"
#include "cartridge_report.h"
#include "channel.h"
#include "confirm_dialog.h"
#include "file_dialog.h"
#include "reader_watch.h"
#include "setting_tables.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

// ---- Construction ----------------------------------------------------------

TabWSC::TabWSC(QWidget *parent) : QWidget(parent)
{
    settings = new SettingWSC(this);
    checks = new ChecksPanel(this);
    console = new Console(this);
    progressBar = new TransferBar(this);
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
    leftColumn = new QVBoxLayout;
    consoleColumn = new QVBoxLayout;
    bottomRow = new QHBoxLayout;
    mainColumn = new QVBoxLayout;
    buttonsColumn->addWidget(infoButton);
    buttonsColumn->addWidget(dumpButton);
    buttonsColumn->addWidget(readRamButton);
    buttonsColumn->addWidget(flashButton);
    buttonsColumn->addWidget(writeRamButton);
    buttonsColumn->addWidget(updateButton);
    leftColumn->addWidget(settings);
    leftColumn->addWidget(checks);
    topRow->addLayout(leftColumn);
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

    readRomThread = new ReadROMThread(this);
    readRamThread = new ReadRamThread(this);
    writeRamThread = new WriteRamThread(this);
    writeFlashThread = new WriteFlashThread(this);
    for (TransferWorker *worker : std::initializer_list<TransferWorker *>{
             readRomThread, readRamThread, writeRamThread, writeFlashThread}) {
        connect(worker, &TransferWorker::set_progress, this, &TabWSC::setProgress);
        connect(worker, &TransferWorker::error, this, &TabWSC::print_error);
        connect(worker, &TransferWorker::log, this, &TabWSC::info);
        connect(worker, &TransferWorker::phase_started, progressBar, &TransferBar::begin_phase);
        connect(cancelButton, &QPushButton::clicked, worker, &TransferWorker::canceled);
        connect(worker, &QThread::finished, this, &TabWSC::transfer_thread_finished);
    }
    // The firmware update cannot be cancelled: Cancel does not reach it.
    upFWThread = new UpFWThread(this);
    connect(upFWThread, &UpFWThread::set_progress, this, &TabWSC::setProgress);
    connect(upFWThread, &UpFWThread::error, this, &TabWSC::print_error);
    connect(upFWThread, &UpFWThread::show, this, &TabWSC::info);
    connect(upFWThread, &QThread::finished, this, &TabWSC::transfer_thread_finished);
    infoThread = new InfoThread(this);
    connect(infoThread, &QThread::finished, this, &TabWSC::info_finished);
    connect(infoThread, &InfoThread::not_answering, this, &TabWSC::info_not_answering);

    // Beneath the existing rows, so that they keep their places; it asks
    // busy(), so it comes after the workers.
    readerStatus = new ReaderStatus([this] { return busy(); }, this);
    readerStatus->setObjectName(QStringLiteral("readerStatus"));
    mainColumn->addWidget(readerStatus);
    new FileDrop(this);

    reset_progress();
    setEnabledButtons(true);
    info(tr("Halvo Driver Series for WS/WSC 1.0 started."));
    connect(checks, &ChecksPanel::lines, this, [this](const QStringList &l) { show_lines(l); });
    checks->load_dat_folder(DatLibrary::default_folder());
}

namespace {

// How often closing looks whether the worker it waits for is held by a
// reader that stopped answering.
constexpr unsigned long kCloseWaitStepMs = 250;

// A worker's thread held in a call to a reader that stopped answering may
// never return, and deleting a thread that runs aborts the program: the
// panel lets it go and it deletes itself if it ever ends (else the process
// ends with it). Once it returns, every reader call fails at once (nothing
// starts the next discovery without the panel), so it ends without reaching
// anything the panel owned.
void let_go(QThread *worker)
{
    worker->setParent(nullptr);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (worker->isFinished())
        worker->deleteLater();
}

} // namespace

TabWSC::~TabWSC()
{
    // A run going on ends the usual way, at its next block (its output
    // discarded); it is waited for, since it uses the panel's DATs. Only a
    // thread the reader's time limit gave up on is not.
    cancel_run();
    for (QThread *worker : workers()) {
        while (!worker->wait(kCloseWaitStepMs)) {
            if (reader_not_answering()) {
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
    // The channel serves one run at a time, and a slot waits for its
    // worker's thread: no start while a held call keeps a thread.
    if (reader_not_answering() && busy()) {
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

std::array<QThread *, 6> TabWSC::workers() const
{
    return {readRomThread, readRamThread, writeRamThread, writeFlashThread, upFWThread, infoThread};
}

bool TabWSC::busy() const
{
    for (const QThread *worker : workers())
        if (worker->isRunning())
            return true;
    return false;
}

bool TabWSC::updating() const
{
    return upFWThread->isRunning() && !reader_not_answering();
}

void TabWSC::cancel_run()
{
    for (QThread *worker : workers())
        if (auto *transfer = qobject_cast<TransferWorker *>(worker))
            transfer->canceled();
}

void TabWSC::start_worker(QThread *worker)
{
    setEnabledButtons(false);
    if (auto *transfer = qobject_cast<TransferWorker *>(worker))
        transfer->start_run();
    else
        worker->start(QThread::NormalPriority);
}

// ---- Operation slots -------------------------------------------------------
// Each transfer slot first waits for its worker's thread: the worker reports
// its result a moment before the thread ends, and a start while it still
// runs would be ignored.

namespace {

// The size the worker is given; files past 2 GB are capped so that the
// worker refuses them instead of seeing a wrapped size.
int file_size_of(const QString &name)
{
    return static_cast<int>(qMin<qint64>(QFileInfo(name).size(), INT_MAX));
}

} // namespace

QString TabWSC::flash_type_text(int speed)
{
    switch (static_cast<FlashSpeed>(speed)) {
    case kLowSpeed:
        return tr("FLASH TYPE: LOW SPEED");
    case kHighSpeed:
        return tr("FLASH TYPE: HIGH SPEED");
    case kFastSpeed:
        return tr("FLASH TYPE: FAST SPEED");
    }
    return QString();
}

void TabWSC::push_info()
{
    start_worker(infoThread);
}

void TabWSC::info_not_answering()
{
    info(tr("The reader does not answer"));
    console->append_separator();
}

void TabWSC::info_finished()
{
    // Only now, and not when the watch gave up on a held call: the channel
    // serves one run at a time.
    setEnabledButtons(true);
    readerStatus->recheck();
    if (infoThread->outcome == InfoThread::Outcome::NotAnswering)
        info_not_answering();
    else if (infoThread->outcome == InfoThread::Outcome::Reported)
        show_report(infoThread->status, infoThread->report);
}

void TabWSC::show_report(ReportStatus status, const CartridgeReport &report)
{
    if (status == ReportStatus::NoReader) {
        info(tr("Can not found WSC Driver."));
        return;
    }
    if (status == ReportStatus::InitFailed) {
        info(tr("Initialize device error."));
        return;
    }

    const FlashInfo &flash = report.flash;
    if (report.flash_answered) {
        info(tr("\r\n--Flash cart information--"));
        if (flash.size != 0) {
            info(tr("FLASH SIZE: ") + QString::number(flash.size / 1024) + tr("KB"));
            info(flash_type_text(flash.speed));
        } else {
            info(tr("Unknow FLASH SIZE: ") + QString::number(flash.manufacturer) + tr(".") +
                 QString::number(flash.device));
        }
    }

    if (status == ReportStatus::NoResponse) {
        info(tr("Device no response."));
        console->append_separator();
        return;
    }
    const GameInfo &game = report.game;
    if (game.rom_size == 0) {
        // The code that could not be decoded, for the user to report.
        info(tr("Can not detect cartridge infomation.") +
             QString::number(report.header()[kHeaderRomSizeCode]));
    } else {
        info(tr("\r\n--Game information--"));
        info(tr("ROM SIZE: ") + QString::number(game.rom_size / 1024) + tr("KB"));
        info(tr("RAM SIZE: ") + QString::number(game.save_size) + tr("B"));
        info(tr("RAM TYPE: ") + QLatin1String(kRamTypes[game.save_type].label));
        settings->selectRomSize(game.rom_size);
        settings->setRamType(game.save_type); // also shows it in the RAM TYPE choice
        settings->selectRamSize(game.save_size);
    }
    const checks::RomHeader header = checks::decode_footer(report.footer);
    for (const QString &line : DumpCheck::header_lines(header))
        info(line);
    info(DumpCheck::stored_checksum_line(header));
    console->append_separator();
}

void TabWSC::push_read_rom()
{
    const QString name = save_file_name(this, tr("Read ROM to..."), QStringLiteral("."),
                                        tr("WS/WSC Rom (*.ws *.wsc)"));
    if (name.isEmpty())
        return;
    readRomThread->wait();
    readRomThread->file_name = name;
    readRomThread->rom_size = settings->getRomSize();
    readRomThread->check_options = checks->options();
    start_worker(readRomThread);
    info(tr("Reading data from ROM to file:") + QLatin1Char('\n') + name);
}

void TabWSC::push_read_ram()
{
    const QString name =
        save_file_name(this, tr("Read SRAM to..."), QStringLiteral("."), tr("WS/WSC Save (*.sav)"));
    if (name.isEmpty())
        return;
    readRamThread->wait();
    readRamThread->file_name = name;
    readRamThread->save_size = settings->getRamSize();
    readRamThread->save_type = settings->getRamType();
    readRamThread->check_options = checks->options();
    readRamThread->read_twice = settings->read_twice();
    start_worker(readRamThread);
    info(tr("Reading save to file:") + QLatin1Char('\n') + name);
}

void TabWSC::push_write_flash()
{
    const QString name = open_file_name(this, tr("Get ROM File."), QStringLiteral("."),
                                        tr("WS/WSC ROM Files (*.ws *.wsc)"));
    if (name.isEmpty())
        return;
    writeFlashThread->wait();
    writeFlashThread->file_name = name;
    writeFlashThread->verify = settings->getCheckType();
    writeFlashThread->stable = settings->getFlaType() == 0;
    writeFlashThread->file_size = file_size_of(name);
    start_worker(writeFlashThread);
    info(tr("Writing rom to cartridge from file:") + QLatin1Char('\n') + name);
}

void TabWSC::push_write_ram()
{
    const QString name = open_file_name(this, tr("Get Save File."), QStringLiteral("."),
                                        tr("WS/WSC Save Files (*.sav)"));
    if (name.isEmpty())
        return;
    // More than the RAM SIZE chosen wraps over its start: written only when
    // the user says so. With no RAM SIZE chosen the worker goes by the
    // cartridge's header.
    const int size = file_size_of(name);
    const int ram_size = settings->getRamSize();
    const bool oversize = ram_size > 0 && size > ram_size;
    if (oversize &&
        !confirm(this, tr("Write RAM"),
                 tr("The file (%1 bytes) is larger than the save memory (%2 bytes). Writing it "
                    "overwrites the start of the save memory again. Write it anyway?")
                     .arg(size)
                     .arg(ram_size)))
        return;
    writeRamThread->wait();
    writeRamThread->file_name = name;
    writeRamThread->verify = settings->getCheckType();
    writeRamThread->file_size = size;
    writeRamThread->ram_size = ram_size;
    writeRamThread->allow_oversize = oversize;
    writeRamThread->backup = settings->backup_before_write();
    start_worker(writeRamThread);
    info(tr("Writing save to cartridge from file:") + QLatin1Char('\n') + name);
}

void TabWSC::update()
{
    // Like the transfer slots: the last run may still be finishing.
    upFWThread->wait();
    start_worker(upFWThread);
}
