// Each transfer started from the panel names its phases in the progress bar
// as they come, and the bar is back to its plain percentage afterwards.
#include "support/worker_run.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestTransferPhases : public QObject {
    Q_OBJECT
  private slots:
    // Save backups made by Write RAM go to a test folder, not the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void phases_are_named_in_order_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QStringList>("phases");
        QTest::newRow("Dump") << "push_read_rom" << false << QStringList{"Reading"};
        QTest::newRow("Read RAM") << "push_read_ram" << false << QStringList{"Reading"};
        QTest::newRow("Write RAM") << "push_write_ram" << false << QStringList{"Writing"};
        QTest::newRow("Write RAM, verified")
            << "push_write_ram" << true << QStringList{"Writing", "Verifying"};
        QTest::newRow("FLASH") << "push_write_flash" << false
                               << QStringList{"Erasing", "Programming"};
        QTest::newRow("FLASH, verified")
            << "push_write_flash" << true << QStringList{"Erasing", "Programming", "Verifying"};
    }
    void phases_are_named_in_order()
    {
        QFETCH(QString, slot);
        QFETCH(bool, verify);
        QFETCH(QStringList, phases);
        ReaderRig rig;
        QTemporaryDir dir;
        const QString file = dir.filePath("user.bin");
        QVERIFY(write_file(file, random_bytes(524288, 9)));
        TabWSC tab(rig.setup());
        tab.findChild<QCheckBox *>()->setChecked(verify);
        QObject *settings = tab.findChild<QObject *>("settings");
        QMetaObject::invokeMethod(settings, "setRamType", Q_ARG(int, 1));
        QMetaObject::invokeMethod(settings, "setRamSize", Q_ARG(int, 4)); // 4 Mbit, the file's size
        QProgressBar *bar = tab.findChild<QProgressBar *>("progressBar");
        QStringList seen;
        connect(bar, &QProgressBar::valueChanged, this, [&] {
            const QString phase = bar->text().section(' ', 0, 0);
            if (seen.isEmpty() || seen.back() != phase)
                seen << phase;
        });

        set_next_file_name(file);
        if (slot == "push_write_flash")
            set_next_choice(1); // Erase and FLASH
        QVERIFY(QMetaObject::invokeMethod(&tab, slot.toLatin1().constData()));
        QPushButton *cancel = tab.findChild<QPushButton *>("cancelButton");
        QTRY_VERIFY(!cancel->isEnabled());

        // The last value change is the bar coming to rest.
        QCOMPARE(seen.back(), QString("0%"));
        seen.removeLast();
        seen.removeAll("0%");
        QCOMPARE(seen, phases);
        QCOMPARE(bar->text(), QString("0%"));
    }
};

QTEST_MAIN(TestTransferPhases)
#include "transfer_phases_test.moc"
