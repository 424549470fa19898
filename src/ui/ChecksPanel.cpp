/*
 * Builds the checks group and runs its actions around one gate: while a thread reads the DAT
 * folder, the library is that thread's to fill. load_dat_folder() closes the gate; dats_loaded(),
 * called when the thread finishes, opens it, passes on the refusals and does a check that was
 * asked for meanwhile. Results leave through the `lines` and `named` signals. Refusals that arrive
 * while the panel is disabled are held until changeEvent() sees it enabled again.
 */
#include "ui/ChecksPanel.h"

#include "operations/DatFolderLoad.h"
#include "operations/dump_names.h"
#include "ui/file_dialog.h"
#include "ui/mnemonic.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

#include <utility>

ChecksPanel::ChecksPanel(QWidget *parent) : QGroupBox(tr("Checks"), parent)
{
    reportBox = new QCheckBox(tr("Write report"), this);
    reportBox->setChecked(true);
    reportBox->setToolTip(tr("Save a report beside each dump and save file"));
    readTwiceBox = new QCheckBox(tr("Read the ROM twice and compare"), this);
    readTwiceBox->setToolTip(tr("Find bytes that read differently: slower, for a cartridge "
                                "with doubtful contacts"));
    checkFileButton = new QPushButton(tr("Check file..."), this);
    checkFileButton->setToolTip(tr("Check a ROM file without a reader"));
    addDatButton = new QPushButton(tr("Add DAT..."), this);
    addDatButton->setToolTip(tr("Use one more DAT file until the program ends"));
    datLabel = new QLabel(this);
    folderLabel = new QLabel(this);
    // A folder's name may look like markup.
    folderLabel->setTextFormat(Qt::PlainText);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderLabel->setWordWrap(true);
    // Alt+letter for each; the letters differ from the rest of the panel's.
    add_mnemonic(reportBox, 'P');
    add_mnemonic(readTwiceBox, 'M');
    add_mnemonic(checkFileButton, 'H');
    add_mnemonic(addDatButton, 'A');
    reportBox->setObjectName(QStringLiteral("reportBox"));
    readTwiceBox->setObjectName(QStringLiteral("readRomTwiceBox"));
    checkFileButton->setObjectName(QStringLiteral("checkFileButton"));
    addDatButton->setObjectName(QStringLiteral("addDatButton"));
    datLabel->setObjectName(QStringLiteral("datLabel"));
    folderLabel->setObjectName(QStringLiteral("folderLabel"));

    // One narrow column beside the settings.
    auto *grid = new QGridLayout;
    grid->addWidget(reportBox, 0, 0, 1, 2);
    grid->addWidget(readTwiceBox, 1, 0, 1, 2);
    grid->addWidget(checkFileButton, 2, 0);
    grid->addWidget(addDatButton, 2, 1);
    grid->addWidget(datLabel, 3, 0, 1, 2);
    grid->addWidget(folderLabel, 4, 0, 1, 2);
    // The empty row below the others takes the spare height, so the controls stay together at the
    // top.
    grid->setRowStretch(5, 1);
    setLayout(grid);

    connect(checkFileButton, &QPushButton::clicked, this, &ChecksPanel::check_file);
    connect(addDatButton, &QPushButton::clicked, this, &ChecksPanel::add_dat);
    show_dats();
}

// The thread object is a child of the panel and is deleted only by the base class, after `library`
// is gone, so the wait has to happen here. It returns at once when the thread has already ended.
ChecksPanel::~ChecksPanel()
{
    if (loading)
        loading->wait(); // it fills `library`
}

void ChecksPanel::load_dat_folder(const QString &folder)
{
    datFolder = folder;
    loading = new DatFolderLoad(library, folder, this);
    // The signal is emitted in the ending thread, so the call is queued and dats_loaded() runs in
    // the panel's own thread.
    connect(loading, &QThread::finished, this, &ChecksPanel::dats_loaded);
    // Set before show_dats(), which then leaves the library's counts alone, and before the thread
    // starts.
    datsLoading = true;
    checkFileButton->setEnabled(false);
    // The disabled button is what keeps add_dat() from changing the library while the thread fills
    // it.
    addDatButton->setEnabled(false);
    show_dats();
    loading->start();
}

void ChecksPanel::dats_loaded()
{
    // Cleared first: show_dats() then reads the new counts, and check() below runs the held file
    // instead of holding it again.
    datsLoading = false;
    heldLines += loading->refusals();
    checkFileButton->setEnabled(true);
    addDatButton->setEnabled(true);
    show_dats();
    say_held_lines();
    // The held name is emptied as it is handed over, so the check runs once. It follows the
    // refusals, so those come first on the console.
    if (!heldCheck.isEmpty())
        check(std::exchange(heldCheck, QString()));
}

void ChecksPanel::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    // This event comes for disabling as well as enabling, also when a parent widget causes it;
    // say_held_lines() tells the two apart.
    if (event->type() == QEvent::EnabledChange)
        say_held_lines();
}

void ChecksPanel::say_held_lines()
{
    // A run's lines are not broken into: the panel is disabled until its end.
    if (heldLines.isEmpty() || !isEnabled())
        return;
    emit lines(heldLines);
    heldLines.clear();
}

CheckOptions ChecksPanel::options() const
{
    CheckOptions o;
    // A pointer into the panel's library, not a copy: the options can be used only while the panel
    // lives.
    o.dats = &library.set();
    o.dats_loading = loading;
    o.dat_folder = QDir::toNativeSeparators(datFolder);
    o.write_report = reportBox->isChecked();
    o.read_rom_twice = readTwiceBox->isChecked();
    return o;
}

void ChecksPanel::check_file()
{
    const QString name =
        open_file_name(this, tr("Check ROM file"), tr("WS/WSC Rom (*.ws *.wsc);;All files (*)"));
    if (!name.isEmpty())
        check(name);
}

void ChecksPanel::check(const QString &file)
{
    if (datsLoading) {
        // There is room for one file: a second request during the loading replaces the first.
        heldCheck = file;
        return;
    }
    checks::Report found;
    const QStringList said = DumpCheck::check_file(file, options(), &found);
    // The name is made from the scan and verdict that the check has just filled in, so it cannot
    // be asked for earlier. An empty one sends no `named` signal, but the lines still go out.
    const QString name = DumpNames::for_image(found.scan, found.verdict);
    if (!name.isEmpty())
        emit named(name);
    emit lines(said);
}

void ChecksPanel::add_dat()
{
    const QString name =
        open_file_name(this, tr("Add DAT file"), tr("DAT files (*.dat *.xml);;All files (*)"));
    if (name.isEmpty())
        return;
    const QString line = library.add_file(name);
    show_dats();
    emit lines({line});
}

void ChecksPanel::show_dats()
{
    if (datsLoading)
        datLabel->setText(tr("loading DATs…"));
    else {
        const int files = int(library.set().dat_count());
        const int entries = int(library.set().entry_count());
        // One file with 1200 entries reads "DAT: 1 file, 1200 entries"; the singular has a text of
        // its own for the translations.
        datLabel->setText(tr("DAT: %1, %2")
                              .arg(files == 1 ? tr("1 file") : tr("%1 files").arg(files),
                                   entries == 1 ? tr("1 entry") : tr("%1 entries").arg(entries)));
    }
    const QString folder = QDir::toNativeSeparators(datFolder);
    folderLabel->setText(folder);
    // A tool tip guesses whether its text is markup and has no plain-text setting like the
    // label's, so the folder's name is escaped here.
    folderLabel->setToolTip(
        Qt::convertFromPlainText(tr("DAT folder, read at start: %1").arg(folder)));
}
