// Info and a dump against a reader that freezes in the middle of them (FUSE,
// real time): the window goes on answering while the read is held, names
// the reader after the time limit, and takes the next operation only once
// the held read has failed.
#include "TabWSC.h"
#include "console_paragraphs.h"
#include "file_dialog.h"
#include "mounted_reader.h"
#include "reader_watch.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

class TestInfoFreeze : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { set_reader_time_limit_ms(0); }

    void a_frozen_reader_does_not_hold_the_window_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("freeze"); // the virtual reader's fault
        QTest::addColumn<QString>("ending"); // the run's last line
        // Held: Info's chip identifiers read after the detection's
        // commands; the dump's second bank.
        QTest::newRow("Info") << "push_info"
                              << "freeze-after=5"
                              << "The reader does not answer";
        QTest::newRow("Dump") << "push_read_rom"
                              << "freeze-after=3"
                              << ">Operation failure.";
    }
    void a_frozen_reader_does_not_hold_the_window()
    {
        QFETCH(QString, slot);
        QFETCH(QString, freeze);
        QFETCH(QString, ending);
        set_reader_time_limit_ms(1000);
        MountedReader mount(WSC_VIRTUAL_READER, {"--fault", freeze});
        QVERIFY2(mount.ok(), mount.error());
        QTemporaryDir dir;
        if (slot == "push_read_rom")
            set_next_file_name(dir.filePath("dump.ws"));
        TabWSC tab;
        QPushButton *info_button = tab.findChild<QPushButton *>("infoButton");
        QPushButton *dump_button = tab.findChild<QPushButton *>("dumpButton");
        // Were the operation to hold the window's thread, only the reader's
        // end (a pulled plug) would let it go: after 15 s, or once the test
        // is done.
        std::promise<void> done;
        std::thread unplug([pid = mount.pid(), finished = done.get_future()] {
            finished.wait_for(std::chrono::seconds(15));
            ::kill(pid_t(pid), SIGKILL);
        });
        auto let_go = qScopeGuard([&] {
            done.set_value();
            unplug.join();
            mount.kill();
            QTRY_VERIFY_WITH_TIMEOUT(!tab.busy(), 10000);
        });
        QElapsedTimer timer;
        timer.start();

        QVERIFY(QMetaObject::invokeMethod(&tab, slot.toLatin1().constData()));

        QVERIFY2(timer.elapsed() < 5000, "the operation held the window's thread");
        QVERIFY(tab.busy());
        QTRY_VERIFY_WITH_TIMEOUT(paragraphs(tab).contains(ending), 10000);
        QVERIFY2(paragraphs(tab).contains("The reader does not answer"),
                 qPrintable(paragraphs(tab).join(QLatin1Char('\n'))));
        QVERIFY2(timer.elapsed() < 10000, "the time limit did not end the operation");
        // The read is still held: no other operation may use the reader.
        QTest::qWait(200);
        QVERIFY(tab.busy());
        QVERIFY(!info_button->isEnabled());
        QVERIFY(!dump_button->isEnabled());

        let_go.dismiss();
        done.set_value();
        unplug.join();
        mount.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.busy() && info_button->isEnabled(), 10000);
        QVERIFY(dump_button->isEnabled());
        QCOMPARE(paragraphs(tab).count("The reader does not answer"), 1);
        QVERIFY(!paragraphs(tab).join(QLatin1Char('\n')).contains("--Game information--"));
    }
};

QTEST_MAIN(TestInfoFreeze)
#include "info_freeze_test.moc"
