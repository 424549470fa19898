// Info against a reader that freezes in the middle of it (FUSE, real time):
// the window goes on answering while the read is held, names the reader
// after the time limit, and takes the next operation only once the held
// read has failed.
#include "TabWSC.h"
#include "console_paragraphs.h"
#include "mounted_reader.h"
#include "reader_watch.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

class TestInfoFreeze : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { set_reader_time_limit_ms(0); }

    void a_frozen_reader_does_not_hold_the_window()
    {
        set_reader_time_limit_ms(1000);
        // Held: the chip identifiers read after the detection's commands.
        MountedReader mount(WSC_VIRTUAL_READER, {"--fault", "freeze-after=5"});
        QVERIFY2(mount.ok(), mount.error());
        TabWSC tab;
        QPushButton *info_button = tab.findChild<QPushButton *>("infoButton");
        // Were Info to hold the window's thread, only the reader's end (a
        // pulled plug) would let it go: after 15 s, or once the test is done.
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

        tab.push_info();

        QVERIFY2(timer.elapsed() < 5000, "Info held the window's thread");
        QVERIFY(tab.busy());
        QTRY_VERIFY_WITH_TIMEOUT(paragraphs(tab).contains("The reader does not answer"), 10000);
        QVERIFY2(timer.elapsed() < 10000, "the time limit did not end Info");
        // The read is still held: no other operation may use the reader.
        QVERIFY(tab.busy());
        QVERIFY(!info_button->isEnabled());

        let_go.dismiss();
        done.set_value();
        unplug.join();
        mount.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.busy() && info_button->isEnabled(), 10000);
        QCOMPARE(paragraphs(tab).count("The reader does not answer"), 1);
        QVERIFY(!paragraphs(tab).join(QLatin1Char('\n')).contains("--Game information--"));
    }
};

QTEST_MAIN(TestInfoFreeze)
#include "info_freeze_test.moc"
