// The window asks before it destroys and never acts on a stray key: FLASH's
// question before the erase (Cancel sends nothing that changes the
// cartridge; "Dump it first" keeps the old content in the data folder, then
// flashes), the question box's default and way out, Escape after a run,
// Enter away from a button, and the panel while a run goes on.
#include "TabDialog.h"
#include "support/console_paragraphs.h"
#include "support/data_folder.h"
#include "support/gated_volume.h"
#include "support/info_run.h"
#include "support/reader_volume.h"
#include "support/worker_run.h"
#include "ui/SettingWSC.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <set>

namespace {

constexpr int kChip = 524288;
constexpr int kErase = 1, kDumpFirst = 0, kCancel = 2; // FLASH's answers

// A rewritable cartridge whose 512 KB chip holds the 4 Mb sample game.
ReaderOptions flash_cart()
{
    ReaderOptions options;
    options.cartridge.kind = RomKind::Flash;
    options.cartridge.manufacturer = 0x04; // 512 KB, LOW SPEED
    options.cartridge.device = 0x0C;
    options.cartridge.flash_size = kChip;
    options.cartridge.rom = sample_rom::generate(2);
    options.cartridge.erase_time_us = 2'000'000;
    return options;
}

// The cartridge's whole ROM as it reads now.
Bytes cartridge_rom(ReaderRig &rig)
{
    Bytes rom;
    for (int bank = 256 - kChip / kBlock; bank < 256; ++bank) {
        const Bytes b = rig.reader->cartridge().rom_bank(bank);
        rom.insert(rom.end(), b.begin(), b.end());
    }
    return rom;
}

void wait_idle(TabWSC &tab)
{
    QTRY_VERIFY(!tab.busy() && tab.findChild<QPushButton *>("infoButton")->isEnabled());
}

QString summary(TabWSC &tab)
{
    return tab.findChild<QLabel *>("runSummary")->toolTip();
}

// Presses `key` in the question box that the next call opens.
void press_in_next_box(Qt::Key key)
{
    QTimer::singleShot(0, [key] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, key);
    });
}

const QStringList kSeparator{"", "<hr>", QString(QChar::LineSeparator)};

} // namespace

class TestAsking : public QObject {
    Q_OBJECT
  private slots:
    // Asked once the chip and the cartridge's header are known, about both
    // and the file; Cancel then leaves the cartridge as it was: no erase
    // cycle, nothing programmed, the same ROM.
    void flash_cancelled_at_its_question_changes_nothing()
    {
        ReaderRig rig(flash_cart());
        const Bytes before = cartridge_rom(rig);
        QTemporaryDir dir;
        const QString image = dir.filePath("new.ws");
        QVERIFY(write_file(image, random_bytes(kChip, 5)));
        TabWSC tab(rig.setup());

        set_next_file_name(image);
        set_next_choice(kCancel);
        tab.push_write_flash();
        wait_idle(tab);

        const QString question = last_question();
        for (const QString &said :
             {QString("FLASH erases everything on the flash chip of 512\u00A0KB"),
              QString("Header: publisher 0x00, game 0x42, version 0x00, colour"),
              QString("To be written: %1 (512\u00A0KB).").arg(image)})
            QVERIFY2(question.contains(said), qPrintable(question));
        const QStringList lines = paragraphs(tab);
        const QStringList said{
            "Writing rom to cartridge from file:", image, "Cancelled by the user.",
            "Nothing was erased or written: the cartridge is as it was.", ">Operation failure."};
        QCOMPARE(lines.mid(1), said + kSeparator);
        QCOMPARE(summary(tab), QString("FLASH: cancelled"));
        // What reached the reader: the chip's detection alone (its unlock,
        // identifier and reset cycles), nothing that erases or programs.
        const std::set<uint32_t> detection{0xAA, 0x55, 0x90, 0xF0};
        for (const TraceEntry &e : rig.commands(kOpByteWrite))
            QVERIFY2(detection.count(e.value), qPrintable(QString::number(e.value, 16)));
        for (uint8_t program : {kOpProgramStable, kOpProgramHigh, kOpProgramFast, kOpSaveWrite})
            QVERIFY(rig.commands(program).empty());
        QVERIFY(cartridge_rom(rig) == before);
    }

    // "Dump it first": the whole chip, byte for byte, in the data folder's
    // rom-backups, then the erase, and the new image verifies.
    void dump_it_first_keeps_the_old_cartridge_then_flashes()
    {
        TestDataFolder data;
        ReaderRig rig(flash_cart());
        const Bytes before = cartridge_rom(rig);
        QTemporaryDir dir;
        const QString image = dir.filePath("new.ws");
        const Bytes next = random_bytes(kChip, 6);
        QVERIFY(write_file(image, next));
        TabWSC tab(rig.setup());
        tab.findChild<QCheckBox *>("verifyBox")->setChecked(true);

        set_next_file_name(image);
        set_next_choice(kDumpFirst);
        tab.push_write_flash();
        wait_idle(tab);

        const QStringList kept = QDir(data.path("rom-backups")).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        // The old game's header says colour.
        QVERIFY2(kept.first().startsWith("rom-") && kept.first().endsWith(".wsc"),
                 qPrintable(kept.first()));
        const QString backup = QDir(data.path("rom-backups")).filePath(kept.first());
        QVERIFY(read_file(backup) == before);
        QVERIFY(cartridge_rom(rig) == next);
        const QStringList lines = paragraphs(tab);
        const int said = lines.indexOf("Cartridge backup: " + backup);
        QVERIFY2(said > 0, qPrintable(lines.join('\n')));
        QVERIFY(said < lines.indexOf("Eraseing rewriteable cartridge, please wait."));
        const QStringList ending{"Verified: the cartridge matches the image, 8 blocks.",
                                 ">Success!"};
        QCOMPARE(lines.mid(lines.size() - 5), ending + kSeparator);
        QCOMPARE(summary(tab), QString("FLASH: success"));
    }

    // The question box: Enter takes its first answer, Escape its last.
    void a_question_box_defaults_to_its_first_answer_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 2;
    }
    void a_question_box_defaults_to_its_first_answer()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        QWidget parent;
        press_in_next_box(Qt::Key(key));
        QCOMPARE(choose(&parent, "Dropped image", "What should be done?",
                        {"Check it", "FLASH it", "Do nothing"}),
                 answer);
    }

    // Escape closes an idle window at once while nothing has run; after a
    // run it asks first, as closing during a run does. The close button
    // does not ask.
    void escape_after_a_run_asks_data()
    {
        QTest::addColumn<bool>("ran");
        QTest::addColumn<bool>("yes"); // the answer, if asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing ran") << false << false << false << true;
        QTest::newRow("after Info, No") << true << false << true << false;
        QTest::newRow("after Info, Yes") << true << true << true << true;
    }
    void escape_after_a_run_asks()
    {
        QFETCH(bool, ran);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        TestDataFolder data; // no DAT there says anything at start
        ReaderRig rig;
        TabDialog window(rig.setup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TabWSC &tab = *window.findChild<TabWSC *>();
        if (ran)
            run_info(tab);

        // The second answer tells whether the first was taken.
        set_next_confirmation(yes);
        set_next_confirmation(!yes);
        QTest::keyClick(&window, Qt::Key_Escape);

        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(confirm(nullptr, {}, {}), asked ? !yes : yes);
        if (!asked)
            confirm(nullptr, {}, {});
        if (!closed) {
            QVERIFY(window.close()); // the close button asks nothing
            QVERIFY(!window.isVisible());
        }
    }

    // Enter on a control that is no button (a settings choice, the
    // console) runs nothing; on a button it presses that button.
    void enter_presses_only_a_focused_button()
    {
        TestDataFolder data;
        ReaderRig rig;
        QTemporaryDir dir;
        const QString rom = dir.filePath("game.ws");
        QVERIFY(write_file(rom, sample_rom::generate(2)));
        TabDialog window(rig.setup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TabWSC &tab = *window.findChild<TabWSC *>();
        QTRY_VERIFY(tab.findChild<QPushButton *>("checkFileButton")->isEnabled());
        const QStringList before = paragraphs(tab);
        // Were a button pressed, its dialog would take one of these answers
        // (one for each key below, and the last for Check file).
        constexpr int kPresses = 4;
        for (int i = 0; i <= kPresses; ++i)
            set_next_file_name(rom);

        for (const char *control : {"romSizeChoice", "console"}) {
            QWidget *w = tab.findChild<QWidget *>(control);
            QVERIFY2(w, control);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter);
            QCOMPARE(paragraphs(tab), before);
            QVERIFY(window.isVisible());
        }
        QPushButton *check = tab.findChild<QPushButton *>("checkFileButton");
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Return);
        QTRY_VERIFY(paragraphs(tab).contains("Checking file: " + rom));
        // The answers no dialog took.
        for (int i = 0; i < kPresses; ++i)
            QCOMPARE(open_file_name(nullptr, {}, {}), rom);
    }

    // While a run goes on its summary says so, the settings it took are
    // not to be changed, and Cancel stops it; then all comes back.
    void a_run_in_progress_shows_and_locks_its_settings()
    {
        ReaderRig rig;
        auto gated = gate_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader));
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        auto *settings = tab.findChild<SettingWSC *>("settings");

        gated->close_gate();
        set_next_file_name(dir.filePath("dump.ws"));
        tab.push_read_rom();
        QCOMPARE(summary(tab), QString("Dump: running…"));
        QVERIFY(!settings->isEnabled());
        QVERIFY(!tab.findChild<QComboBox *>("romSizeChoice")->isEnabled());
        QVERIFY(tab.findChild<QPushButton *>("cancelButton")->isEnabled());
        gated->open_gate();
        wait_idle(tab);
        QVERIFY(settings->isEnabled());
        QVERIFY2(!summary(tab).contains("running"), qPrintable(summary(tab)));
    }
};

QTEST_MAIN(TestAsking)
#include "asking_test.moc"
