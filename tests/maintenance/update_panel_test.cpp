// The Update button on the operations panel, with the virtual reader as its
// drive: the question before the reader restarts, the busy state with
// Cancel off, the console report, a second press right after the first
// result, and the window kept while it runs.
#include "TabDialog.h"
#include "support/gated_volume.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "update_run.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

ReaderOptions reader_with(const char *firmware)
{
    ReaderOptions o;
    o.firmware_identification = firmware;
    return o;
}

} // namespace

class TestUpdatePanel : public QObject {
    Q_OBJECT

  private slots:
    void update_asks_before_the_reader_restarts();
    void update_runs_to_its_end_despite_cancel();
    void second_press_right_after_the_result_starts_again();
    void window_stays_until_the_update_ends();
};

// Asked once the reader is known to take the image; Cancel leaves it as it
// was, with nothing sent but the identification, key and checksum reads.
void TestUpdatePanel::update_asks_before_the_reader_restarts()
{
    ReaderRig rig(reader_with("WSC_PCB02_FW300"));
    TabWSC panel(rig.setup());
    auto *update = panel.findChild<QPushButton *>("updateButton");
    auto *console = panel.findChild<QTextEdit *>("console");

    set_next_choice(1); // Cancel
    update->click();
    QTRY_VERIFY(update->isEnabled() && !panel.busy());

    QVERIFY2(console->toPlainText().contains("Device: WSC_PCB02_FW300\nCancelled by the user.\n"
                                             "The reader's firmware was not changed.\n"
                                             ">Operation failure."),
             qPrintable(console->toPlainText()));
    QCOMPARE(QString::fromStdString(rig.reader->identification()),
             QStringLiteral("WSC_PCB02_FW300"));
    // No restart into the bootloader (bootloader class, opcode 0x07) was sent.
    for (const TraceEntry &e : rig.reader->trace())
        QVERIFY(!(e.klass == 0xF0 && e.opcode == 0x07));
    QCOMPARE(panel.findChild<QLabel *>("runSummary")->toolTip(), QString("Update: cancelled"));
}

void TestUpdatePanel::update_runs_to_its_end_despite_cancel()
{
    ReaderRig rig(reader_with("WSC_PCB02_FW300"));
    TabWSC panel(rig.setup());
    auto *update = panel.findChild<QPushButton *>("updateButton");
    auto *cancel = panel.findChild<QPushButton *>("cancelButton");
    auto *console = panel.findChild<QTextEdit *>("console");
    const QList<QPushButton *> operations = {panel.findChild<QPushButton *>("infoButton"),
                                             panel.findChild<QPushButton *>("dumpButton"),
                                             panel.findChild<QPushButton *>("readRamButton"),
                                             panel.findChild<QPushButton *>("flashButton"),
                                             panel.findChild<QPushButton *>("writeRamButton"),
                                             update};

    set_next_choice(0); // Update
    update->click();
    // The result travels queued, so the panel is still busy here. The
    // update cannot be cancelled, and Cancel does not look as if it could.
    for (QPushButton *b : operations)
        QVERIFY(!b->isEnabled());
    QVERIFY(!cancel->isEnabled());
    // Past its question, as closing the window would after a Yes.
    QTRY_VERIFY(console->toPlainText().contains("Try reboot to bootloader please wait...."));
    panel.cancel_run();

    QTRY_VERIFY(update->isEnabled());
    QVERIFY(!cancel->isEnabled());
    const QString text = console->toPlainText();
    QVERIFY(text.contains("Device: WSC_PCB02_FW300"));
    QVERIFY(text.indexOf("Update success for bank: 0") <
            text.indexOf("Update firmware successful."));
    QVERIFY(text.contains("Update firmware successful.\n>Success!"));
    QCOMPARE(panel.findChild<QProgressBar *>("progressBar")->maximum(), 1);
    QCOMPARE(QString::fromStdString(rig.reader->identification()),
             QStringLiteral("WSC_PCB02_FW301"));
    QTRY_VERIFY(!panel.busy());
}

void TestUpdatePanel::second_press_right_after_the_result_starts_again()
{
    ReaderRig rig(reader_with("WSC_PCB02_FW300"));
    TabWSC panel(rig.setup());
    auto *update = panel.findChild<QPushButton *>("updateButton");
    auto *console = panel.findChild<QTextEdit *>("console");

    set_next_choice(0); // Update; the second run has nothing to ask
    update->click();
    QTRY_VERIFY(update->isEnabled());
    update->click(); // the first run's thread may not have ended yet
    QTRY_COMPARE(console->toPlainText().count(">Success!"), 2);
    QVERIFY(console->toPlainText().contains("Device not need update firmware."));
    QTRY_VERIFY(!panel.busy());
}

void TestUpdatePanel::window_stays_until_the_update_ends()
{
    ReaderRig rig(reader_with("WSC_PCB02_FW300"));
    auto gated = gate_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader));
    TabDialog window(rig.setup());
    window.show();
    auto *update = window.findChild<QPushButton *>("updateButton");
    auto *console = window.findChild<QTextEdit *>("console");

    gated->close_gate();
    set_next_choice(0); // Update
    update->click();
    // A Yes waits in the queue: closing must not even ask.
    set_next_confirmation(true);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(console->toPlainText().contains(
        "An operation is running; wait for it to end before closing."));

    gated->open_gate();
    QTRY_VERIFY(update->isEnabled());
    QVERIFY(console->toPlainText().contains("Update firmware successful.\n>Success!"));
    QTRY_VERIFY(!window.findChild<TabWSC *>()->busy());
    QVERIFY(window.close());
    QVERIFY(confirm(nullptr, QString(), QString())); // the Yes was never taken
}

QTEST_MAIN(TestUpdatePanel)
#include "update_panel_test.moc"
