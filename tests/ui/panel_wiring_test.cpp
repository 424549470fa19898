// The panel's wiring to its workers, as the user drives it: the settings
// each transfer takes (seen in the commands the reader receives), Cancel
// clicked while each transfer runs and the next run after it, and the Info
// report's failures; the panel destroyed while a worker runs.
#include "checks/header_codes.h"
#include "support/console_paragraphs.h"
#include "support/gated_volume.h"
#include "support/info_run.h"
#include "support/worker_run.h"
#include "ui/Console.h"
#include "ui/SettingWSC.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

SettingWSC *settings(TabWSC &tab)
{
    return tab.findChild<SettingWSC *>("settings");
}

// A flash cartridge of the FAST speed class with 128 KB of SRAM.
ReaderOptions flash_cart()
{
    ReaderOptions options;
    options.cartridge.kind = RomKind::Flash;
    options.cartridge.manufacturer = 0x01;
    options.cartridge.device = 0x7E;
    options.cartridge.rom = random_bytes(524288, 3);
    options.cartridge.sram_size = 131072;
    options.cartridge.erase_time_us = 2'000'000;
    return options;
}

// Runs `slot` on the panel with the file dialog answered by `file` (and
// FLASH's question by "Erase and FLASH"), to the run's ending line.
void run_slot(TabWSC &tab, const char *slot, const QString &file)
{
    const int endings =
        paragraphs(tab).count(">Success!") + paragraphs(tab).count(">Operation failure.");
    set_next_file_name(file);
    if (QByteArray(slot) == "push_write_flash")
        set_next_choice(1);
    QVERIFY(QMetaObject::invokeMethod(&tab, slot));
    QTRY_COMPARE(paragraphs(tab).count(">Success!") + paragraphs(tab).count(">Operation failure."),
                 endings + 1);
    QTRY_VERIFY(!tab.busy());
}

// Each transfer's slot, the register that selects its banks and the banks
// of a whole run from a 2-block file or with the 1 Mbit save size.
void transfer_rows()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<uint32_t>("bank_register");
    QTest::addColumn<int>("banks");
    // The header read first, then eight banks.
    QTest::newRow("Dump") << "push_read_rom" << kRomBank << 9;
    QTest::newRow("Read RAM") << "push_read_ram" << kSaveBank << 2;
    QTest::newRow("Write RAM") << "push_write_ram" << kSaveBank << 2;
    // Detection, erase and two blocks.
    QTest::newRow("FLASH") << "push_write_flash" << kRomBank << 4;
}

} // namespace

Q_DECLARE_METATYPE(ReaderFaults)

class TestPanelWiring : public QObject {
    Q_OBJECT
  private slots:
    // Save backups made by Write RAM go to a test folder, not the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void flash_takes_burn_type_and_verify_data()
    {
        QTest::addColumn<int>("burn_type");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("opcode");
        QTest::newRow("STABLE, no check") << 0 << false << int(kOpProgramStable);
        QTest::newRow("STABLE, check") << 0 << true << int(kOpProgramStable);
        QTest::newRow("FAST, no check") << 1 << false << int(kOpProgramFast);
        QTest::newRow("FAST, check") << 1 << true << int(kOpProgramFast);
    }
    void flash_takes_burn_type_and_verify()
    {
        QFETCH(int, burn_type);
        QFETCH(bool, verify);
        QFETCH(int, opcode);
        ReaderRig rig(flash_cart());
        QTemporaryDir dir;
        const QString image = dir.filePath("new.ws");
        QVERIFY(write_file(image, random_bytes(2 * kBlock, 6)));
        TabWSC tab(rig.setup());
        settings(tab)->setFlaType(burn_type);
        tab.findChild<QCheckBox *>("verifyBox")->setChecked(verify);

        run_slot(tab, "push_write_flash", image);

        QVERIFY(paragraphs(tab).contains(">Success!"));
        const int programs = int(rig.commands(uint8_t(opcode)).size());
        QVERIFY(programs > 0);
        QCOMPARE(int(rig.commands(kOpProgramStable).size() + rig.commands(kOpProgramHigh).size() +
                     rig.commands(kOpProgramFast).size()),
                 programs);
        // Bank 255 to detect the chip, bank 0 for the erase, each block's
        // bank to program, and again to check.
        std::vector<uint32_t> banks{255, 0, 254, 255};
        if (verify)
            banks.insert(banks.end(), {254, 255});
        QVERIFY(rig.io_writes(kRomBank) == banks);
        QCOMPARE(paragraphs(tab).contains("Start checking,please wait"), verify);
    }

    void save_write_takes_verify_and_backup_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<bool>("backup");
        QTest::newRow("no check, no backup") << false << false;
        QTest::newRow("check") << true << false;
        QTest::newRow("backup") << false << true;
        QTest::newRow("check and backup") << true << true;
    }
    void save_write_takes_verify_and_backup()
    {
        QFETCH(bool, verify);
        QFETCH(bool, backup);
        ReaderRig rig(flash_cart());
        QTemporaryDir dir;
        const QString save = dir.filePath("in.sav");
        QVERIFY(write_file(save, random_bytes(2 * kBlock, 7)));
        TabWSC tab(rig.setup());
        settings(tab)->setRamType(kSaveSram);
        settings(tab)->setRamSize(2); // 1 Mbit, the file's size
        tab.findChild<QCheckBox *>("verifyBox")->setChecked(verify);
        tab.findChild<QCheckBox *>("backupBox")->setChecked(backup);

        run_slot(tab, "push_write_ram", save);

        QVERIFY(paragraphs(tab).contains(">Success!"));
        // The backup reads both pages before the first is written.
        std::vector<uint32_t> pages;
        if (backup)
            pages.insert(pages.end(), {0, 1});
        pages.insert(pages.end(), {0, 1});
        if (verify)
            pages.insert(pages.end(), {0, 1});
        QVERIFY(rig.io_writes(kSaveBank) == pages);
        QCOMPARE(int(rig.commands(kOpReadBlock).size()) > 0, verify || backup);
        QCOMPARE(paragraphs(tab).filter(QRegularExpression("^Save backup: ")).size(), int(backup));
    }

    void save_read_takes_read_twice()
    {
        int reads[2] = {};
        for (const bool twice : {false, true}) {
            ReaderRig rig(flash_cart());
            QTemporaryDir dir;
            TabWSC tab(rig.setup());
            settings(tab)->setRamType(kSaveSram);
            settings(tab)->setRamSize(2);
            tab.findChild<QCheckBox *>("readTwiceBox")->setChecked(twice);

            run_slot(tab, "push_read_ram", dir.filePath("out.sav"));

            QVERIFY(paragraphs(tab).contains(">Success!"));
            reads[twice] = int(rig.commands(kOpReadBlock).size());
            // What the second reads found is said, and only when asked for.
            QCOMPARE(paragraphs(tab).filter(QRegularExpression("^Read twice: ")),
                     twice ? QStringList{"Read twice: both reads of every page agreed."}
                           : QStringList{});
        }
        QVERIFY(reads[0] > 0);
        QCOMPARE(reads[1], 2 * reads[0]);
    }

    void dump_and_save_read_take_their_sizes_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("choice");
        QTest::addColumn<uint32_t>("bank_register");
        QTest::addColumn<int>("banks");
        QTest::newRow("Dump 4 Mb") << "push_read_rom" << 0 << kRomBank << 8;
        QTest::newRow("Dump 8 Mb") << "push_read_rom" << 1 << kRomBank << 16;
        QTest::newRow("Read RAM 1 Mbit") << "push_read_ram" << 2 << kSaveBank << 2;
    }
    void dump_and_save_read_take_their_sizes()
    {
        QFETCH(QString, slot);
        QFETCH(int, choice);
        QFETCH(uint32_t, bank_register);
        QFETCH(int, banks);
        ReaderRig rig(flash_cart());
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        if (slot == "push_read_rom") {
            settings(tab)->setRomSize(choice);
        } else {
            settings(tab)->setRamType(kSaveSram);
            settings(tab)->setRamSize(choice);
        }

        run_slot(tab, slot.toLatin1().constData(), dir.filePath("out.bin"));

        QVERIFY(paragraphs(tab).contains(">Success!"));
        // A dump's header read selects bank 255 first.
        const int header_read = slot == "push_read_rom" ? 1 : 0;
        QCOMPARE(int(rig.io_writes(bank_register).size()), header_read + banks);
        QCOMPARE(QFileInfo(dir.filePath("out.bin")).size(), qint64(banks) * kBlock);
    }

    void cancel_stops_each_transfer_and_the_next_run_is_whole_data() { transfer_rows(); }
    void cancel_stops_each_transfer_and_the_next_run_is_whole()
    {
        QFETCH(QString, slot);
        QFETCH(uint32_t, bank_register);
        QFETCH(int, banks);
        ReaderRig rig(flash_cart());
        auto gated = std::make_shared<GatedVolume>(std::make_shared<ReaderVolume>(rig.reader));
        rig.host.remove_drive('E');
        rig.host.add_drive('E', true, "WSC", gated);
        QTemporaryDir dir;
        const QString file = dir.filePath("user.bin");
        QVERIFY(write_file(file, random_bytes(2 * kBlock, 9)));
        TabWSC tab(rig.setup());
        settings(tab)->setRamType(kSaveSram);
        settings(tab)->setRamSize(2); // 1 Mbit: two pages
        tab.findChild<QCheckBox *>("verifyBox")->setChecked(false);
        // The save backup's page reads would come before the first block.
        tab.findChild<QCheckBox *>("backupBox")->setChecked(false);
        const QByteArray name = slot.toLatin1();

        // The run waits at its first command while Cancel is clicked.
        gated->close_gate();
        set_next_file_name(file);
        QVERIFY(QMetaObject::invokeMethod(&tab, name.constData()));
        QVERIFY(tab.busy());
        QPushButton *cancel = tab.findChild<QPushButton *>("cancelButton");
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        gated->open_gate();
        QTRY_VERIFY(paragraphs(tab).contains(">Operation failure."));
        QTRY_VERIFY(!tab.busy());
        QVERIFY(!paragraphs(tab).contains(">Success!"));
        // Stopped after the first block.
        QVERIFY(int(rig.io_writes(bank_register).size()) < banks);

        rig.reader->clear_trace();
        run_slot(tab, name.constData(), file);
        QVERIFY(paragraphs(tab).contains(">Success!"));
        QCOMPARE(int(rig.io_writes(bank_register).size()), banks);
    }

    void destroying_the_panel_stops_and_deletes_its_workers_data() { transfer_rows(); }
    void destroying_the_panel_stops_and_deletes_its_workers()
    {
        QFETCH(QString, slot);
        QFETCH(uint32_t, bank_register);
        QFETCH(int, banks);
        ReaderRig rig(flash_cart());
        auto gated = gate_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader));
        QTemporaryDir dir;
        const QString file = dir.filePath("user.bin");
        QVERIFY(write_file(file, random_bytes(2 * kBlock, 9)));
        auto *tab = new TabWSC(rig.setup());
        settings(*tab)->setRamType(kSaveSram);
        settings(*tab)->setRamSize(2);
        tab->findChild<QCheckBox *>("backupBox")->setChecked(false);
        // The six workers and the DAT folder's loading.
        const QList<QThread *> found = tab->findChildren<QThread *>();
        QCOMPARE(found.size(), 7);
        const QList<QPointer<QThread>> workers(found.begin(), found.end());

        // The run waits at its first command while the panel is destroyed;
        // the gate opens a moment later, from beside.
        gated->close_gate();
        set_next_file_name(file);
        QVERIFY(QMetaObject::invokeMethod(tab, slot.toLatin1().constData()));
        QVERIFY(tab->busy());
        std::thread opener([&gated] {
            QThread::msleep(200);
            gated->open_gate();
        });
        delete tab;
        opener.join();

        for (const QPointer<QThread> &worker : workers)
            QVERIFY(worker.isNull());
        // Cancelled: stopped after the first block.
        QVERIFY(int(rig.io_writes(bank_register).size()) < banks);
    }

    void info_failures_data()
    {
        QTest::addColumn<ReaderFaults>("faults");
        QTest::addColumn<QString>("message");
        ReaderFaults no_command_file;
        no_command_file.command_file_cannot_be_created = true;
        QTest::newRow("init refused") << no_command_file << "Initialize device error.";
        // Init, the chip detection's bank select, unlock and identifier
        // writes and its reset pass; then the header read finds no reader.
        ReaderFaults unplugged;
        unplugged.unplug_after_commands = 6;
        QTest::newRow("header read fails") << unplugged << "Device no response.";
    }
    void info_failures()
    {
        QFETCH(ReaderFaults, faults);
        QFETCH(QString, message);
        ReaderOptions options;
        options.cartridge.kind = RomKind::MaskRom;
        options.cartridge.rom = random_bytes(kBlock, 1);
        options.faults = faults;
        ReaderRig rig(options);
        TabWSC tab(rig.setup());
        const int rom_size = settings(tab)->getRomSize();

        run_info(tab);

        const QStringList lines = paragraphs(tab);
        QCOMPARE(lines.mid(0, 2),
                 (QStringList{"Halvo Driver Series for WS/WSC 1.0 started.", message}));
        // Every Info ends with the separator.
        QCOMPARE(lines.mid(2), (QStringList{"", "<hr>", QString(QChar::LineSeparator)}));
        QCOMPARE(settings(tab)->getRomSize(), rom_size);
    }
};

QTEST_MAIN(TestPanelWiring)
#include "panel_wiring_test.moc"
