// One user of a reader at a time, through FUSE and the Linux host layer as
// the real program runs: the status line, looking as often as it can,
// never reads the reader inside a run (the reader's trace names the thread
// of every command and read); after an update it leaves the reader alone
// while the update's own restart wait lasts, opening no file while the
// reader restarts, and then shows the new firmware; and a reader another
// program holds is shown in use and refused with nothing sent.
#include "maintenance/UpFWThread.h"
#include "operations/ReadROMThread.h"
#include "operations/WriteFlashThread.h"
#include "support/console_paragraphs.h"
#include "support/mounted_reader.h"
#include "support/planted_old_lock.h"
#include "support/worker_run.h"
#include "ui/ReaderStatus.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <optional>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// One line of the reader's trace: what it was, and the calling thread.
struct TraceLine {
    bool command = false; // a decoded command (else a read or a refused open)
    bool identification_read = false;
    bool open_while_restarting = false;
    long thread = 0;
};

std::vector<TraceLine> read_trace(const QString &path)
{
    std::vector<TraceLine> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QList<QByteArray> words = raw.split(' ');
        if (words.size() < 3)
            continue;
        TraceLine line;
        line.thread = words.last().toLong();
        line.command = words[0] != "R" && words[0] != "X";
        line.identification_read =
            words[0] == "R" && words[1] == "H-DRIVER.DMP" && words[2] == "00008000";
        line.open_while_restarting = words[0] == "X";
        lines.push_back(line);
    }
    return lines;
}

long this_thread()
{
    return long(::syscall(SYS_gettid));
}

// Records the thread of every run of `worker`.
void note_threads(QThread *worker, QSet<long> *threads)
{
    QObject::connect(
        worker, &QThread::started, worker, [threads] { threads->insert(this_thread()); },
        Qt::DirectConnection);
}

int successes(TabWSC &tab)
{
    return paragraphs(tab).count(">Success!");
}

} // namespace

class TestReaderExclusive : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY2(enter_private_mounts().empty(), enter_private_mounts().c_str());
    }

    void status_line_never_reads_inside_a_run()
    {
        QTemporaryDir files;
        const QString trace = files.filePath("trace");
        const QString rom = files.filePath("cart.ws");
        const QString image = files.filePath("image.ws");
        QVERIFY(write_file(rom, random_bytes(8 * kBlock, 3)));
        QVERIFY(write_file(image, random_bytes(8 * kBlock, 4)));
        MountedReader mount(WSC_VIRTUAL_READER, {"--rom", rom, "--flash", "01:7E", "--erase-time",
                                                 "1", "--trace", trace});
        QVERIFY2(mount.ok(), mount.error());

        TabWSC tab(native_reader_setup());
        QSet<long> run_threads;
        note_threads(tab.findChild<ReadROMThread *>(), &run_threads);
        note_threads(tab.findChild<WriteFlashThread *>(), &run_threads);
        // The status line looks as often as it can, and always reads.
        auto *status = tab.findChild<ReaderStatus *>("readerStatus");
        status->look_every(1);
        QTimer stale;
        QObject::connect(&stale, &QTimer::timeout, status, &ReaderStatus::recheck);
        stale.start(1);

        int expected = 0;
        for (int round = 0; round < 5; ++round) {
            set_next_file_name(files.filePath("dump.ws"));
            tab.push_read_rom();
            ++expected;
            QTRY_COMPARE_WITH_TIMEOUT(successes(tab), expected, 30000);
            QTest::qWait(50); // the status line reads between the runs
            set_next_file_name(image);
            set_next_choice(1); // Erase and FLASH
            tab.push_write_flash();
            ++expected;
            QTRY_COMPARE_WITH_TIMEOUT(successes(tab), expected, 30000);
            QTest::qWait(50);
        }
        QTRY_VERIFY(!tab.busy());
        stale.stop();

        const std::vector<TraceLine> lines = read_trace(trace);
        int commands = 0, status_reads = 0;
        for (const TraceLine &l : lines) {
            commands += l.command;
            status_reads += l.identification_read && !run_threads.contains(l.thread);
        }
        QVERIFY2(commands >= 1000, qPrintable(QString::number(commands)));
        QVERIFY2(status_reads >= 4, qPrintable(QString::number(status_reads)));
        QCOMPARE(run_threads.size(), 10);
        // Inside each run, from its first line to its last, only its own
        // thread reached the reader.
        for (const long run : run_threads) {
            size_t first = lines.size(), last = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].thread == run) {
                    first = std::min(first, i);
                    last = i;
                }
            }
            QVERIFY(first < lines.size());
            for (size_t i = first; i <= last; ++i)
                QVERIFY2(lines[i].thread == run, qPrintable(QString("line %1").arg(i)));
        }
    }

    void status_line_shows_the_new_firmware_once_the_reader_is_back()
    {
        // As long as a real reader takes, a little less than the 5 s the
        // update waits for it.
        constexpr int kRestartMs = 4500;
        constexpr int kUpdateRestartWaitMs = 5000;
        QTemporaryDir files;
        const QString trace = files.filePath("trace");
        MountedReader mount(WSC_VIRTUAL_READER, {"--firmware", "WSC_PCB02_FW300", "--restart-ms",
                                                 QString::number(kRestartMs), "--trace", trace});
        QVERIFY2(mount.ok(), mount.error());
        TabWSC tab(native_reader_setup());
        auto *status = tab.findChild<ReaderStatus *>("readerStatus");
        QTRY_VERIFY(status->text().contains("WSC_PCB02_FW300"));

        set_next_choice(0); // Update
        tab.update();
        QTRY_COMPARE_WITH_TIMEOUT(successes(tab), 1, 30000);
        QElapsedTimer since_end;
        since_end.start();
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("WSC_PCB02_FW301"), 10000);
        // Once the update's restart wait is over, the reader is named
        // within a second.
        QVERIFY2(since_end.elapsed() < kUpdateRestartWaitMs + 1000, qPrintable(status->text()));
        for (const TraceLine &l : read_trace(trace))
            QVERIFY2(!l.open_while_restarting,
                     "a file was looked up or opened while the reader restarted");
    }

    // deroruv-cli dumps the reader; the window, a second program, shows it
    // in use and refuses its own dump before sending anything; so too with
    // anything another user planted where the lock used to be, or with a
    // /tmp that cannot be written.
    void a_reader_another_program_holds_is_shown_in_use_and_refused_data()
    {
        QTest::addColumn<bool>("planted");
        QTest::addColumn<OldLockPlant>("plant");
        QTest::newRow("nothing planted") << false << OldLockPlant::Fifo;
        QTest::newRow("FIFO") << true << OldLockPlant::Fifo;
        QTest::newRow("link") << true << OldLockPlant::Link;
        QTest::newRow("another user's file") << true << OldLockPlant::File;
        QTest::newRow("read-only /tmp") << true << OldLockPlant::ReadOnlyTmp;
    }
    void a_reader_another_program_holds_is_shown_in_use_and_refused()
    {
        QFETCH(bool, planted);
        QFETCH(OldLockPlant, plant);
        QTemporaryDir files(plant_free_folder() + "/exclusive-XXXXXX");
        const QString rom = files.filePath("big.ws");
        const QString trace = files.filePath("trace");
        // An 8 MB cartridge with a good header: about 7 s on the link, time
        // enough for the window to start and try under a loaded machine.
        QVERIFY(write_file(rom, sample_rom::generate(0x08)));
        MountedReader mount(WSC_VIRTUAL_READER,
                            {"--rom", rom, "--link", "usb-fs", "--trace", trace}, files.path());
        QVERIFY2(mount.ok(), mount.error());
        std::optional<PlantedOldLock> old_lock;
        if (planted) {
            old_lock.emplace(plant, mount.mount_point());
            QVERIFY2(old_lock->ok(), old_lock->error());
        }
        // Init commands in the trace (class 0A, opcode 01), one per run.
        const auto inits = [&] {
            QFile file(trace);
            return file.open(QIODevice::ReadOnly) ? ("\n" + file.readAll()).count("\n0A 01 ") : 0;
        };
        QProcess cli;
        cli.start(DERORUV_CLI, {"dump", files.filePath("cli.ws"), "--size", "64M", "--quiet"});
        QTRY_VERIFY_WITH_TIMEOUT(inits() == 1, 20000);

        TabWSC tab(native_reader_setup());
        auto *status = tab.findChild<ReaderStatus *>("readerStatus");
        QTRY_VERIFY(status->text().contains("in use by another program"));
        set_next_file_name(files.filePath("window.ws"));
        tab.push_read_rom();
        QTRY_VERIFY_WITH_TIMEOUT(paragraphs(tab).contains(">Operation failure."), 10000);
        QVERIFY(paragraphs(tab).contains("The reader is in use by another program."));
        QVERIFY(!QFileInfo::exists(files.filePath("window.ws")));

        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(read_file(files.filePath("cli.ws")) == read_file(rom));
        QCOMPARE(inits(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("WSC_PCB02_FW301"), 5000);
    }

    // Nothing in the window runs: the status line alone must see the
    // reader come back once the other program lets it go.
    void the_status_line_sees_the_reader_again_when_the_other_program_ends()
    {
        QTemporaryDir files;
        const QString rom = files.filePath("big.ws");
        QVERIFY(write_file(rom, sample_rom::generate(0x08)));
        MountedReader mount(WSC_VIRTUAL_READER, {"--rom", rom, "--link", "usb-fs"});
        QVERIFY2(mount.ok(), mount.error());
        QProcess cli;
        cli.start(DERORUV_CLI, {"dump", files.filePath("cli.ws"), "--size", "64M", "--quiet"});
        QVERIFY(cli.waitForStarted());

        TabWSC tab(native_reader_setup());
        auto *status = tab.findChild<ReaderStatus *>("readerStatus");
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("in use by another program"), 20000);
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("WSC_PCB02_FW301"), 5000);
    }
};

QTEST_MAIN(TestReaderExclusive)
#include "reader_exclusive_test.moc"
