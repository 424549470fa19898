// Info and a dump against a reader that freezes in the middle of them, or
// whose process stops (FUSE, real time): the window goes on answering while
// the read is held, names the reader after the time limit, refuses the next
// operation while a held Info still holds the reader and takes it once the
// held read has failed, and closes when the user confirms, the window's
// process ending with a read still held; a reader frozen while idle holds
// neither the window nor its status line, which names it.
#include "TabDialog.h"
#include "operations/InfoThread.h"
#include "operations/ReadROMThread.h"
#include "support/console_paragraphs.h"
#include "support/mounted_reader.h"
#include "support/unplug_later.h"
#include "ui/ReaderStatus.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// Set for the test's own program run as the window's process: the reader's
// process id.
constexpr char kReaderToStop[] = "DERORUV_TEST_READER_TO_STOP";

const QString kStillHeld = QStringLiteral(
    "An earlier call to the reader has not returned yet; unplug the reader and plug it in again.");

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
        // Instead, the reader's process is stopped once the window has
        // seen it: its next request is never even taken.
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("ending"); // the run's last line
        // Info's held thread is left behind at once; a transfer's buttons
        // come back once its held read has ended.
        QTest::addColumn<bool>("let_go");
        // Held: Info's chip identifiers read after the detection's
        // commands; Info's first read; the header a dump reads first; the
        // dump's second bank.
        QTest::newRow("Info") << "push_info"
                              << "freeze-after=5" << false << "The reader does not answer" << true;
        QTest::newRow("Info, reader stopped")
            << "push_info" << QString() << true << "The reader does not answer" << true;
        QTest::newRow("Dump, header") << "push_read_rom"
                                      << "freeze-after=1" << false << ">Operation failure." << true;
        QTest::newRow("Dump") << "push_read_rom"
                              << "freeze-after=3" << false << ">Operation failure." << false;
    }
    void a_frozen_reader_does_not_hold_the_window()
    {
        QFETCH(QString, slot);
        QFETCH(QString, freeze);
        QFETCH(bool, stopped);
        QFETCH(QString, ending);
        QFETCH(bool, let_go);
        MountedReader mount(WSC_VIRTUAL_READER,
                            freeze.isEmpty() ? QStringList() : QStringList{"--fault", freeze});
        QVERIFY2(mount.ok(), mount.error());
        QTemporaryDir dir;
        if (slot == "push_read_rom")
            set_next_file_name(dir.filePath("dump.ws"));
        TabWSC tab(limited_to(1000));
        QPushButton *info_button = tab.findChild<QPushButton *>("infoButton");
        QPushButton *dump_button = tab.findChild<QPushButton *>("dumpButton");
        QLabel *status = tab.findChild<QLabel *>("readerStatus");
        // The run held: Info's, or the dump's own (it reads the header first).
        const QPointer<ReaderThread> first_run =
            slot == "push_info" ? static_cast<ReaderThread *>(tab.findChild<InfoThread *>())
                                : tab.findChild<ReadROMThread *>();
        UnplugLater unplug(mount.pid());
        auto end_the_read = qScopeGuard([&] {
            unplug.finish();
            mount.kill();
            QTRY_VERIFY_WITH_TIMEOUT(!tab.busy(), 10000);
        });
        if (stopped) {
            QTRY_VERIFY(status->text().contains("(firmware)"));
            QCOMPARE(::kill(pid_t(mount.pid()), SIGSTOP), 0);
        }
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
        if (let_go) {
            // The held thread still holds the reader: that is no other
            // program, and the next Info is refused, not sent behind it.
            QTRY_COMPARE(status->text(), QString("Reader D: does not answer"));
            tab.push_info();
            QCOMPARE(paragraphs(tab).count("The reader does not answer"), 2);
            QVERIFY(paragraphs(tab).contains(kStillHeld));
            QVERIFY(!paragraphs(tab).contains("The reader is in use by another program."));
            QVERIFY(info_button->isEnabled());
        }

        end_the_read.dismiss();
        unplug.finish();
        mount.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.busy() && info_button->isEnabled(), 10000);
        QVERIFY(dump_button->isEnabled());
        QCOMPARE(paragraphs(tab).count("The reader does not answer"), let_go ? 2 : 1);
        QVERIFY(!paragraphs(tab).join(QLatin1Char('\n')).contains("--Game information--"));
        if (let_go) {
            // Once the held reads have failed (Info's, and a look of the
            // status line that a reader held meanwhile), Info runs again
            // (and finds no reader).
            QTRY_VERIFY_WITH_TIMEOUT(first_run.isNull(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!tab.findChild<OperationRunner *>()->identification_held(),
                                     10000);
            tab.push_info();
            QTRY_VERIFY2(paragraphs(tab).contains("Can not found WSC Driver."),
                         qPrintable(paragraphs(tab).join(QLatin1Char('\n'))));
        }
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
            TabWSC tab(limited_to(1000));
            QLabel *status = tab.findChild<QLabel *>("readerStatus");
            QTest::qWait(600); // a few of the status line's looks
            QVERIFY(status->text().isEmpty());
            // Past the time limit the held read is named; it holds the
            // reader, so Info is refused rather than sent behind it.
            QTRY_COMPARE(status->text(), QString("Reader D: does not answer"));
            tab.push_info();
            QVERIFY(paragraphs(tab).contains(kStillHeld));
            QVERIFY(!tab.busy());
        }
        QVERIFY2(timer.elapsed() < 5000, "the status line held the window's thread");
    }

    // A reader whose process stops after the window has shown it: the
    // status line's next looks (its lock tried, the folder of a reader that
    // no longer answers opened) are held off the window's thread, and past
    // the time limit the line says so.
    void a_reader_stopped_once_shown_does_not_hold_the_window()
    {
        MountedReader mount(WSC_VIRTUAL_READER, {});
        QVERIFY2(mount.ok(), mount.error());
        UnplugLater unplug(mount.pid());
        QElapsedTimer timer;
        {
            TabWSC tab(limited_to(1000));
            QLabel *status = tab.findChild<QLabel *>("readerStatus");
            QTRY_VERIFY(status->text().contains("WSC_PCB02_FW301"));
            QCOMPARE(::kill(pid_t(mount.pid()), SIGSTOP), 0);
            timer.start();
            QTest::qWait(1500); // a few of the status line's looks
            QVERIFY2(timer.elapsed() < 2500, "the status line held the window's thread");
            QTRY_COMPARE(status->text(), QString("Reader D: does not answer"));
            unplug.finish(); // the held look fails and ends
        }
        QVERIFY2(timer.elapsed() < 8000, "the status line held the window's thread");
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

    // The whole program's process: closing its window while Info is held,
    // long before the time limit, ends it at once, the held thread with it.
    void closing_during_a_held_info_ends_the_process()
    {
        MountedReader mount(WSC_VIRTUAL_READER, {});
        QVERIFY2(mount.ok(), mount.error());
        UnplugLater unplug(mount.pid()); // lets a process that waits for the read go
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kReaderToStop, QString::number(mount.pid()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // LeakSanitizer stops every thread to look for leaks at the end, and
        // cannot stop one held in a kernel call: it would wait for ever.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationFilePath(), QStringList());

        QVERIFY2(program.waitForFinished(12000), "the process waited for the held Info");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

namespace {

// Stops the process `pid` and waits until it is stopped: a request it would
// take on its way to the stop would be taken and never answered.
bool stop(pid_t pid)
{
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    return QTest::qWaitFor(
        [pid] {
            QFile stat(QString("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray line = stat.readAll();
            return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
        },
        5000);
}

// The program's side of closing_during_a_held_info_ends_the_process, in a
// process of its own: the window sees the reader, whose process is then
// stopped; Info waits for its first read, and the window is closed. 0 when
// all went so, up to the end of the process.
int close_during_a_held_info(pid_t reader)
{
    auto window = std::make_unique<TabDialog>(limited_to(60000));
    window->show();
    TabWSC &tab = *window->findChild<TabWSC *>();
    auto *status = tab.findChild<ReaderStatus *>("readerStatus");
    if (!QTest::qWaitFor([&] { return status->text().contains("(firmware)"); }, 5000))
        return 2;
    // The status line looks no more meanwhile: a look of its own (each
    // opens the reader's folder to try its lock) that the reader had taken
    // just as it stopped would keep the process, as any call taken does.
    status->look_every(3600 * 1000);
    QTest::qWait(600);
    if (!stop(reader))
        return 2;
    tab.push_info();
    QTest::qWait(500);
    if (!tab.busy())
        return 3;
    set_next_confirmation(true);
    return window->close() ? 0 : 4;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kReaderToStop))
        return close_during_a_held_info(pid_t(qEnvironmentVariableIntValue(kReaderToStop)));
    TestInfoFreeze test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "info_freeze_test.moc"
