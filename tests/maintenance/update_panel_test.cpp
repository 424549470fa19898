// The Update button on the operations panel, with the virtual reader as its
// drive: busy state, Cancel without effect, the console report, a second
// press right after the first result, and the window kept while it runs.
#include "TabDialog.h"
#include "support/gated_volume.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "update_run.h"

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
    void update_runs_to_its_end_despite_cancel();
    void second_press_right_after_the_result_starts_again();
    void window_stays_until_the_update_ends();
};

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

    update->click();
    // The result travels queued, so the panel is still busy here.
    for (QPushButton *b : operations)
        QVERIFY(!b->isEnabled());
    QVERIFY(cancel->isEnabled());
    cancel->click();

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
