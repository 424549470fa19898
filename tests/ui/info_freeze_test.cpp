// Info and a dump against a reader that freezes in the middle of them (FUSE,
// real time): the window goes on answering while the read is held, names
// the reader after the time limit, takes the next operation only once the
// held read has failed, and closes when the user confirms; a reader frozen
// while idle holds neither the window nor its status line.
#include "ReadROMThread.h"
#include "TabDialog.h"
#include "TabWSC.h"
#include "confirm_dialog.h"
#include "console_paragraphs.h"
#include "file_dialog.h"
#include "mounted_reader.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <thread>

namespace {

// Were an operation or the status line to hold the window's thread, only
// the reader's end (a pulled plug) would let it go: its process is killed
// after 15 s, or at once on finish() (or at the end of the test).
class UnplugLater {
  public:
    explicit UnplugLater(qint64 pid)
        : thread_([pid, finished = done_.get_future()] {
              finished.wait_for(std::chrono::seconds(15));
              ::kill(pid_t(pid), SIGKILL);
          })
    {
    }
    ~UnplugLater() { finish(); }
    void finish()
    {
        if (!thread_.joinable())
            return;
        done_.set_value();
        thread_.join();
    }

  private:
    std::promise<void> done_; // before thread_, which takes its future
    std::thread thread_;
};

// The native host and clock with a time limit of `ms`.
ReaderSetup limited_to(int64_t ms)
{
    ReaderSetup setup = native_reader_setup();
    setup.time_limit_ms = ms;
    return setup;
}

} // namespace

class TestInfoFreeze : public QObject {
    Q_OBJECT
  private slots:
    void a_frozen_reader_does_not_hold_the_window_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("freeze"); // the virtual reader's fault
        QTest::addColumn<QString>("ending"); // the run's last line
        // Info's held thread is left behind at once; a transfer's buttons
        // come back once its held read has ended.
        QTest::addColumn<bool>("let_go");
        // Held: Info's chip identifiers read after the detection's
        // commands; the dump's second bank.
        QTest::newRow("Info") << "push_info"
                              << "freeze-after=5"
                              << "The reader does not answer" << true;
        QTest::newRow("Dump") << "push_read_rom"
                              << "freeze-after=3"
                              << ">Operation failure." << false;
    }
    void a_frozen_reader_does_not_hold_the_window()
    {
        QFETCH(QString, slot);
        QFETCH(QString, freeze);
        QFETCH(QString, ending);
        QFETCH(bool, let_go);
        MountedReader mount(WSC_VIRTUAL_READER, {"--fault", freeze});
        QVERIFY2(mount.ok(), mount.error());
        QTemporaryDir dir;
        if (slot == "push_read_rom")
            set_next_file_name(dir.filePath("dump.ws"));
        TabWSC tab(limited_to(1000));
        QPushButton *info_button = tab.findChild<QPushButton *>("infoButton");
        QPushButton *dump_button = tab.findChild<QPushButton *>("dumpButton");
        UnplugLater unplug(mount.pid());
        auto end_the_read = qScopeGuard([&] {
            unplug.finish();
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
        QTest::qWait(200);
        // Info's held thread was left behind: the panel goes on. A held
        // transfer keeps the buttons until its read ends.
        QCOMPARE(tab.busy(), !let_go);
        QCOMPARE(info_button->isEnabled(), let_go);
        QCOMPARE(dump_button->isEnabled(), let_go);

        end_the_read.dismiss();
        unplug.finish();
        mount.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.busy() && info_button->isEnabled(), 10000);
        QVERIFY(dump_button->isEnabled());
        QCOMPARE(paragraphs(tab).count("The reader does not answer"), 1);
        QVERIFY(!paragraphs(tab).join(QLatin1Char('\n')).contains("--Game information--"));
    }
    void a_reader_frozen_while_idle_does_not_hold_the_window()
    {
        // Every read is held, the identification block's first.
        MountedReader mount(WSC_VIRTUAL_READER, {"--fault", "freeze-after=0"});
        QVERIFY2(mount.ok(), mount.error());
        UnplugLater unplug(mount.pid());
        QElapsedTimer timer;
        timer.start();
        {
            TabWSC tab(native_reader_setup());
            QTest::qWait(1200); // a few of the status line's looks
            QVERIFY(tab.findChild<QLabel *>("readerStatus")->text().isEmpty());
        }
        QVERIFY2(timer.elapsed() < 5000, "the status line held the window's thread");
    }

    void closing_while_a_read_is_held_data()
    {
        QTest::addColumn<bool>("yes");            // the answer to closing
        QTest::addColumn<bool>("time_limit_hit"); // before the close
        QTest::newRow("Yes, after the time limit") << true << true;
        QTest::newRow("Yes, before the time limit") << true << false;
        QTest::newRow("No") << false << true;
    }
    void closing_while_a_read_is_held()
    {
        QFETCH(bool, yes);
        QFETCH(bool, time_limit_hit);
        // Held: the dump's second bank.
        MountedReader mount(WSC_VIRTUAL_READER, {"--fault", "freeze-after=3"});
        QVERIFY2(mount.ok(), mount.error());
        QTemporaryDir dir;
        set_next_file_name(dir.filePath("dump.ws"));
        auto window = std::make_unique<TabDialog>(limited_to(3000));
        window->show();
        TabWSC &tab = *window->findChild<TabWSC *>();
        const QPointer<ReadROMThread> dump = window->findChild<ReadROMThread *>();
        // The held read fails once the reader is gone.
        auto unplug = qScopeGuard([&] {
            mount.kill();
            QTRY_VERIFY_WITH_TIMEOUT(dump.isNull() || !dump->isRunning(), 10000);
        });

        tab.push_read_rom();
        if (time_limit_hit)
            QTRY_VERIFY_WITH_TIMEOUT(paragraphs(tab).contains(">Operation failure."), 10000);
        else
            QTest::qWait(1000); // the first bank read, the second held
        QCOMPARE(dump->held_by_reader(), time_limit_hit);
        QVERIFY(tab.busy());
        set_next_confirmation(yes);
        QCOMPARE(window->close(), yes);
        QCOMPARE(window->isVisible(), !yes);
        if (!yes)
            return;

        QElapsedTimer timer;
        timer.start();
        window.reset();
        QVERIFY2(timer.elapsed() < 5000, "closing waited for the held read");
        QVERIFY(!dump.isNull()); // let go, still held
        // Once the held read fails, its thread drops the partial output,
        // ends and deletes itself.
        unplug.dismiss();
        mount.kill();
        QTRY_VERIFY_WITH_TIMEOUT(dump.isNull(), 10000);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_MAIN(TestInfoFreeze)
#include "info_freeze_test.moc"
