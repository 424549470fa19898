// The operations as the user starts them from the panel: the Info report and
// the settings it applies, the transfer slots with their file dialogs
// answered by the test, a start that arrives while the worker's thread is
// still finishing, and closing the window while a worker runs.
#include "TabDialog.h"
#include "support/console_paragraphs.h"
#include "support/gated_volume.h"
#include "support/info_run.h"
#include "support/worker_run.h"
#include "ui/Console.h"
#include "ui/SettingWSC.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

SettingWSC *settings(TabWSC &tab)
{
    return tab.findChild<SettingWSC *>("settings");
}

// A ROM image whose header carries the given codes, with a publisher,
// version, flags, mapper and stored checksum of its own.
Bytes rom_with_header(uint8_t size_code, uint8_t save_code)
{
    Bytes rom = sample_rom::generate(2, 2);
    uint8_t *header = rom.data() + rom.size() - 10;
    const uint8_t fields[] = {0x01, 0x01, 0x42, 0x02, size_code, save_code, 0x05, 0x03, 0xEF, 0xBE};
    std::copy(std::begin(fields), std::end(fields), header);
    return rom;
}

// A footer with every bit that means something set otherwise: no far
// jump, maintenance 0x81, version bit 7, 8-bit bus with a wait state, the
// 2003 mapper and its clock, an unknown save code.
Bytes rom_with_odd_footer()
{
    Bytes rom = sample_rom::generate(2, 2);
    const uint8_t footer[] = {0x90, 0x00, 0x00, 0x00, 0x00, 0x81, 0x01, 0x00,
                              0x42, 0x80, 0x02, 0x33, 0x08, 0x01, 0xEF, 0xBE};
    std::copy(std::begin(footer), std::end(footer), rom.end() - 16);
    return rom;
}

// Info's header lines for rom_with_header's image: every footer byte.
QStringList header_lines(const QString &rom_code, const QString &rom_size, const QString &save_code,
                         const QString &save)
{
    return {"Header: publisher 0x01, game 0x42, version 0x02, colour",
            QString("ROM code %1 (%2), save code %3 (%4), mapper 0x03 (unknown)")
                .arg(rom_code, rom_size, save_code, save),
            "Flags 0x05: vertical, 16-bit ROM bus, no ROM wait state",
            "Start-up: far jump to F000:0000, maintenance 0x00",
            "Stored checksum 0xBEEF (checked when the ROM is dumped)"};
}

ReaderOptions cart(RomKind kind, uint8_t manufacturer, uint8_t device, Bytes rom)
{
    ReaderOptions options;
    options.cartridge.kind = kind;
    options.cartridge.manufacturer = manufacturer;
    options.cartridge.device = device;
    options.cartridge.rom = std::move(rom);
    return options;
}

const QString kStarted = "Halvo Driver Series for WS/WSC 1.0 started.";
const QStringList kSeparator{"", "<hr>", QString(QChar::LineSeparator)};

} // namespace

Q_DECLARE_METATYPE(ReaderOptions)

const QString kPlugIn = "Plug in the reader and wait for its drive to appear (see "
                        "Troubleshooting in the README).";

class TestPanelOperations : public QObject {
    Q_OBJECT
  private slots:
    // Save backups made by Write RAM go to a test folder, not the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void info_reports_and_applies_the_header_data()
    {
        QTest::addColumn<ReaderOptions>("options");
        QTest::addColumn<QStringList>("report");
        QTest::addColumn<int>("romSize");
        QTest::addColumn<int>("ramType");
        QTest::addColumn<int>("ramSize");
        const QStringList flash{"", "--Flash cart information--"};
        const QStringList game{"", "--Game information--"};
        QTest::newRow("flash cart 0x20/0xCA, 512 KB, 32 KB SRAM")
            << cart(RomKind::Flash, 0x20, 0xCA, rom_with_header(2, 0x02))
            << flash + QStringList{"FLASH SIZE: 4096KB", "FLASH TYPE: HIGH SPEED"} + game +
                   QStringList{"ROM SIZE: 512KB", "RAM SIZE: 32768B", "RAM TYPE: SRAM"} +
                   header_lines("0x02", "512 KB", "0x02", "SRAM 32 KB")
            << 524288 << 1 << 32768;
        QTest::newRow("flash cart 0x04/0x0C, 16 MB")
            << cart(RomKind::Flash, 0x04, 0x0C, rom_with_header(9, 0x05))
            << flash + QStringList{"FLASH SIZE: 512KB", "FLASH TYPE: LOW SPEED"} + game +
                   QStringList{"ROM SIZE: 16384KB", "RAM SIZE: 524288B", "RAM TYPE: SRAM"} +
                   header_lines("0x09", "16 MB", "0x05", "SRAM 512 KB")
            << 16777216 << 1 << 524288;
        QTest::newRow("mask ROM, 8 KB SRAM")
            << cart(RomKind::MaskRom, 0, 0, rom_with_header(3, 0x01))
            << game + QStringList{"ROM SIZE: 1024KB", "RAM SIZE: 8192B", "RAM TYPE: SRAM"} +
                   header_lines("0x03", "1 MB", "0x01", "SRAM 8 KB")
            << 1048576 << 1 << 8192;
        QTest::newRow("unlisted chip 0x89/0x7E, 6 MB ROM keeps the ROM size")
            << cart(RomKind::Flash, 0x89, 0x7E, rom_with_header(7, 0x00))
            << flash + QStringList{"Unknow FLASH SIZE: 137.126"} + game +
                   QStringList{"ROM SIZE: 6144KB", "RAM SIZE: 0B", "RAM TYPE: NONE"} +
                   header_lines("0x07", "6 MB", "0x00", "none")
            << 524288 << 0 << 0;
        QTest::newRow("EEPROM code 0x50")
            << cart(RomKind::MaskRom, 0, 0, rom_with_header(2, 0x50))
            << game + QStringList{"ROM SIZE: 512KB", "RAM SIZE: 1024B", "RAM TYPE: EEP"} +
                   header_lines("0x02", "512 KB", "0x50", "EEPROM 1 KB")
            << 524288 << 2 << 1024;
        QTest::newRow("every footer bit otherwise, unknown save code 0x33")
            << cart(RomKind::MaskRom, 0, 0, rom_with_odd_footer())
            << game + QStringList{"ROM SIZE: 512KB", "RAM SIZE: 0B", "RAM TYPE: NONE"} +
                   QStringList{
                       "Header: publisher 0x01, game 0x42, version 0x80, mono",
                       "ROM code 0x02 (512 KB), save code 0x33 (unknown), mapper 0x01 (2003, RTC)",
                       "Flags 0x08: horizontal, 8-bit ROM bus, 1 ROM wait state",
                       "Start-up: no far jump (first byte 0x90), maintenance 0x81",
                       "Maintenance bit 7 is set: the colour console skips its boot splash.",
                       "Maintenance bits 0-3 are set: the console will not start this game.",
                       "Version bit 7 is set: the console leaves its internal EEPROM writable.",
                       "Stored checksum 0xBEEF (checked when the ROM is dumped)"}
            << 524288 << 0 << 0;
        QTest::newRow("unknown ROM size code 0x0A")
            << cart(RomKind::MaskRom, 0, 0, rom_with_header(0x0A, 0x50))
            << QStringList{"Can not detect cartridge infomation.10"} +
                   header_lines("0x0A", "unknown", "0x50", "EEPROM 1 KB")
            << 524288 << 0 << 0;
    }
    void info_reports_and_applies_the_header()
    {
        QFETCH(ReaderOptions, options);
        QFETCH(QStringList, report);
        QFETCH(int, romSize);
        QFETCH(int, ramType);
        QFETCH(int, ramSize);
        ReaderRig rig(options);
        TabWSC tab(rig.setup());

        run_info(tab);

        QCOMPARE(paragraphs(tab), QStringList{kStarted} + report + kSeparator);
        QCOMPARE(settings(tab)->getRomSize(), romSize);
        QCOMPARE(settings(tab)->getRamType(), ramType);
        QCOMPARE(settings(tab)->getRamSize(), ramSize);
        QCOMPARE(tab.findChild<QComboBox *>("ramTypeChoice")->currentIndex(), ramType);
        // The chip is left in reading mode.
        QCOMPARE(rig.commands(kOpByteWrite).back().value, 0xF0u);
    }

    // Without a reader's drive an operation says so before a file is
    // chosen: no dialog opens.
    void no_reader_is_said_before_the_file_dialog_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("operation");
        QTest::newRow("Dump") << "push_read_rom"
                              << "Dump";
        QTest::newRow("Read RAM") << "push_read_ram"
                                  << "Read RAM";
        QTest::newRow("FLASH") << "push_write_flash"
                               << "FLASH";
        QTest::newRow("Write RAM") << "push_write_ram"
                                   << "Write RAM";
    }
    void no_reader_is_said_before_the_file_dialog()
    {
        QFETCH(QString, slot);
        QFETCH(QString, operation);
        ReaderRig rig;
        rig.host.remove_drive('E');
        TabWSC tab(rig.setup());
        set_next_file_name("never-asked");
        QVERIFY(QMetaObject::invokeMethod(&tab, slot.toLatin1().constData()));

        QCOMPARE(paragraphs(tab).mid(1, 3),
                 (QStringList{"Can not found WSC Driver.", kPlugIn, ">Operation failure."}));
        QCOMPARE(tab.findChild<QLabel *>("runSummary")->toolTip(),
                 operation + ": failure — no reader attached");
        QVERIFY(!tab.busy());
        // The answer queued for a dialog is still there: none was opened.
        QCOMPARE(open_file_name(nullptr, {}, {}), QString("never-asked"));
    }

    // Info and Update, whose console lines differ, word a missing reader
    // in the summary as the transfers above do.
    void the_summary_says_no_reader_in_the_same_words_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("operation");
        QTest::newRow("Info") << "push_info"
                              << "Info";
        QTest::newRow("Update") << "update"
                                << "Update";
    }
    void the_summary_says_no_reader_in_the_same_words()
    {
        QFETCH(QString, slot);
        QFETCH(QString, operation);
        ReaderRig rig;
        rig.host.remove_drive('E');
        TabWSC tab(rig.setup());
        QVERIFY(QMetaObject::invokeMethod(&tab, slot.toLatin1().constData()));
        QTRY_VERIFY(!tab.busy() && tab.findChild<QPushButton *>("infoButton")->isEnabled());
        QTRY_COMPARE(tab.findChild<QLabel *>("runSummary")->text(),
                     operation + ": failure — no reader attached");
    }

    // A reader left in its bootloader: the operations and Info say that an
    // update did not finish and that Update restores the firmware.
    void a_reader_in_its_bootloader_points_to_update_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::newRow("Info") << "push_info";
        QTest::newRow("Dump") << "push_read_rom";
    }
    void a_reader_in_its_bootloader_points_to_update()
    {
        QFETCH(QString, slot);
        ReaderOptions options;
        options.firmware_identification = ""; // starts in its bootloader
        ReaderRig rig(options);
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        if (slot == "push_read_rom")
            set_next_file_name(dir.filePath("dump.ws"));
        QVERIFY(QMetaObject::invokeMethod(&tab, slot.toLatin1().constData()));
        QTRY_VERIFY(!tab.busy() && tab.findChild<QPushButton *>("infoButton")->isEnabled());

        const QStringList lines = paragraphs(tab);
        const int at = lines.indexOf("Can not found WSC Driver.");
        QVERIFY2(at > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.value(at + 1),
                 QString("The reader (drive E:) runs its bootloader: a firmware update did not "
                         "finish. Press Update to restore its firmware."));
        QVERIFY(rig.commands(kOpInit).empty());
    }

    // The summary of a save read says when the save memory was blank.
    void save_read_summary_names_a_blank_save_data()
    {
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QString>("summary");
        QTest::newRow("blank") << true << "Read RAM: success — the save memory is blank";
        QTest::newRow("written") << false << "Read RAM: success";
    }
    void save_read_summary_names_a_blank_save()
    {
        QFETCH(bool, blank);
        QFETCH(QString, summary);
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(2, 0x02);
        ReaderRig rig(options);
        if (!blank)
            rig.reader->cartridge().sram() = random_bytes(32768, 6);
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        settings(tab)->setRamType(kSaveSram);
        settings(tab)->setRamSize(1); // 256 Kbit, the cartridge's 32 KB
        set_next_file_name(dir.filePath("save.sav"));
        QVERIFY(QMetaObject::invokeMethod(&tab, "push_read_ram"));
        QTRY_VERIFY(!tab.busy() && tab.findChild<QPushButton *>("infoButton")->isEnabled());

        QVERIFY2(paragraphs(tab).contains(">Success!"), qPrintable(paragraphs(tab).join('\n')));
        QCOMPARE(tab.findChild<QLabel *>("runSummary")->toolTip(), summary);
    }

    void info_without_a_reader_says_so_and_sends_nothing()
    {
        ReaderRig rig;
        rig.host.remove_drive('E');
        TabWSC tab(rig.setup());
        run_info(tab);
        // What to do comes after the line, and the separator ends it.
        QCOMPARE(paragraphs(tab), (QStringList{kStarted, "Can not found WSC Driver.", kPlugIn, "",
                                               "<hr>", QString(QChar::LineSeparator)}));
        QVERIFY(rig.reader->trace().empty());
    }

    // A reader that stops answering during Info (on virtual time here: the
    // held read returns late) is named, and nothing of a report is worded.
    void info_names_a_reader_that_stops_answering_data()
    {
        QTest::addColumn<int>("freeze_after"); // commands
        QTest::newRow("discovery") << 0;
        QTest::newRow("init's reply") << 1;
        QTest::newRow("chip identifiers") << 5;
        QTest::newRow("header") << 6;
    }
    void info_names_a_reader_that_stops_answering()
    {
        QFETCH(int, freeze_after);
        ReaderOptions options;
        options.faults.freeze_after_commands = freeze_after;
        ReaderRig rig(options);
        TabWSC tab(rig.setup());
        const int rom_size = settings(tab)->getRomSize();

        run_info(tab);

        QCOMPARE(paragraphs(tab),
                 (QStringList{kStarted, "The reader does not answer"} + kSeparator));
        QCOMPARE(settings(tab)->getRomSize(), rom_size);
    }

    void transfer_slots_run_their_worker_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("announcement");
        QTest::newRow("Dump") << "push_read_rom"
                              << "Reading data from ROM to file:";
        QTest::newRow("Read RAM") << "push_read_ram"
                                  << "Reading save to file:";
        QTest::newRow("Write RAM") << "push_write_ram"
                                   << "Writing save to cartridge from file:";
        QTest::newRow("FLASH") << "push_write_flash"
                               << "Writing rom to cartridge from file:";
    }
    void transfer_slots_run_their_worker()
    {
        QFETCH(QString, slot);
        QFETCH(QString, announcement);
        const Bytes rom = random_bytes(524288, 8);
        ReaderRig rig(cart(RomKind::Flash, 0x01, 0x7E, rom));
        QTemporaryDir dir;
        const QString file = dir.filePath("user.bin");
        QVERIFY(write_file(file, random_bytes(524288, 9)));
        TabWSC tab(rig.setup());
        settings(tab)->setRamType(1); // SRAM, 8 KB

        set_next_file_name(file);
        // The file is larger than the 8 KB chosen: the user says go on.
        if (slot == "push_write_ram")
            set_next_confirmation(true);
        if (slot == "push_write_flash")
            set_next_choice(1); // Erase and FLASH
        QVERIFY(QMetaObject::invokeMethod(&tab, slot.toLatin1().constData()));

        QTRY_VERIFY(paragraphs(tab).contains(">Success!"));
        const QStringList lines = paragraphs(tab);
        QCOMPARE(lines.mid(1, 2), (QStringList{announcement, file}));
        QCOMPARE(lines.mid(lines.size() - 4), QStringList{">Success!"} + kSeparator);
        QVERIFY(tab.findChild<QPushButton *>("dumpButton")->isEnabled());
        QVERIFY(!tab.findChild<QPushButton *>("cancelButton")->isEnabled());
        if (slot == "push_read_rom")
            QVERIFY(read_file(file) == rom);
    }

    // Asked only about a RAM SIZE below the file; a No ends like a run that
    // never starts. Without a RAM SIZE the header's size decides, or else
    // the size the cartridge answers to.
    void write_ram_size_questions_data()
    {
        QTest::addColumn<int>("saveCode");
        QTest::addColumn<int>("ramType"); // 0: RAM SIZE stays NONE
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<QStringList>("ending"); // before the separator; @file: the file
        QTest::newRow("RAM SIZE NONE: the header's 32 KB decides")
            << 0x02 << 0 << 32768 << QStringList{">Success!"};
        QTest::newRow("RAM SIZE 8 KB chosen: asked, No")
            << 0x02 << 1 << 32768
            << QStringList{"Writing save to cartridge from file:", "@file",
                           "The save was not written.", ">Operation failure."};
        QTest::newRow("RAM SIZE NONE, none in the header: the cartridge's 32 KB decides")
            << 0x00 << 0 << 65536
            << QStringList{"The file is larger than the cartridge's save memory (32 KB).",
                           "The save memory repeats after its first 32 KB.", ">Operation failure."};
    }
    void write_ram_size_questions()
    {
        QFETCH(int, saveCode);
        QFETCH(int, ramType);
        QFETCH(int, fileSize);
        QFETCH(QStringList, ending);
        ReaderRig rig(cart(RomKind::MaskRom, 0, 0, rom_with_header(2, uint8_t(saveCode))));
        QTemporaryDir dir;
        const QString file = dir.filePath("game.sav");
        QVERIFY(write_file(file, random_bytes(fileSize, 4)));
        ending.replaceInStrings("@file", file);
        TabWSC tab(rig.setup());
        settings(tab)->setRamType(ramType);
        tab.findChild<QCheckBox *>("backupBox")->setChecked(false);

        set_next_file_name(file);
        // A question would be answered No.
        set_next_confirmation(false);
        tab.push_write_ram();

        QTRY_VERIFY(paragraphs(tab).contains(ending.last()));
        // Not asked: the answer queued is still there, unused (and taken out here).
        if (ramType == 0)
            QVERIFY(!confirm(nullptr, QString(), QString()));
        const QStringList lines = paragraphs(tab);
        QCOMPARE(lines.mid(lines.size() - 3 - ending.size()), ending + kSeparator);
        // The save memory (blank in the model) was written only on success.
        QCOMPARE(rig.reader->cartridge().sram() == Bytes(32768, 0), ending.last() != ">Success!");
    }

    void dismissed_dialog_starts_nothing()
    {
        ReaderRig rig;
        TabWSC tab(rig.setup());
        for (const char *slot :
             {"push_read_rom", "push_read_ram", "push_write_ram", "push_write_flash"}) {
            set_next_file_name(QString());
            QVERIFY(QMetaObject::invokeMethod(&tab, slot));
        }
        QCOMPARE(paragraphs(tab), QStringList{kStarted});
        QVERIFY(!tab.busy());
        QVERIFY(tab.findChild<QPushButton *>("dumpButton")->isEnabled());
        QVERIFY(rig.reader->trace().empty());
    }

    void a_start_while_the_worker_finishes_is_not_lost()
    {
        ReaderRig rig(cart(RomKind::Flash, 0x01, 0x7E, random_bytes(16777216, 4)));
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        settings(tab)->setRomSize(5); // 128 Mb: the first run is still going

        set_next_file_name(dir.filePath("first.ws"));
        tab.push_read_rom();
        // The result is shown a moment before the worker's thread ends.
        QTRY_COMPARE(paragraphs(tab).count(">Success!"), 1);
        set_next_file_name(dir.filePath("second.ws"));
        tab.push_read_rom();

        QTRY_COMPARE(paragraphs(tab).count(">Success!"), 2);
        QCOMPARE(QFileInfo(dir.filePath("second.ws")).size(), 16777216);
    }

    void closing_while_an_operation_runs_data()
    {
        QTest::addColumn<bool>("yes"); // the answer to closing
        QTest::newRow("No: the dump goes on") << false;
        QTest::newRow("Yes: the dump is cancelled") << true;
    }
    void closing_while_an_operation_runs()
    {
        QFETCH(bool, yes);
        ReaderRig rig;
        auto gated = gate_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader));
        QTemporaryDir dir;
        const QString file = dir.filePath("dump.ws");
        const Bytes earlier = random_bytes(4096, 3);
        QVERIFY(write_file(file, earlier));
        TabDialog window(rig.setup());
        window.show();
        TabWSC &tab = *window.findChild<TabWSC *>();

        gated->close_gate();
        set_next_file_name(file);
        tab.push_read_rom();
        QVERIFY(tab.busy());

        // Escape and the close button ask the same question, once each.
        set_next_confirmation(false);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        set_next_confirmation(yes);
        QCOMPARE(window.close(), yes);
        QCOMPARE(window.isVisible(), !yes);

        gated->open_gate();
        QTRY_VERIFY(paragraphs(tab).contains(yes ? ">Operation failure." : ">Success!"));
        QCOMPARE(paragraphs(tab).contains("Cancelled by the user."), yes);
        QCOMPARE(read_file(file) == earlier, yes);
        if (yes) // and no partial data left beside it
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dump.ws"});
    }
};

QTEST_MAIN(TestPanelOperations)
#include "panel_operations_test.moc"
