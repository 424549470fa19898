// The user's files under faults: a dump or save read that fails or is
// cancelled leaves an existing output exactly as it was (a full disk
// included, also for an output small enough to sit in a write buffer), a
// save backup that does not fit stops Write RAM before it writes, outputs
// that are no regular file or lie on the reader's drive are refused before
// the reader is contacted, and a cancel raised right after the start is not
// lost.
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "operations/WriteRamThread.h"
#include "support/small_disk.h"
#include "support/worker_run.h"
#include "virtual-reader/sample_rom.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Op and Fault are the two axes of the failure table. worker_for turns an Op into a worker; the
// test body arms the Fault: Unplug by a count of commands, FullDisk by moving the output to a
// small disk, Cancel from the progress callback.
enum class Op { Dump, SaveRead };
enum class Fault { Unplug, FullDisk, Cancel };

constexpr int kSize = 524288; // ROM and SRAM: 8 blocks
constexpr uint8_t kSave8K = 0x01;
const QString kKept = "The file was left unchanged; the partial data was discarded.";

Bytes rom()
{
    return random_bytes(kSize, 31);
}

ReaderOptions cart()
{
    ReaderOptions options;
    options.cartridge.rom = rom();
    options.cartridge.sram_size = kSize;
    return options;
}

// `size`: the save read's; a dump reads the whole ROM.
SampleRun worker_for(Op op, const ReaderSetup &setup, const QString &output, int size = kSize)
{
    SampleRun run;
    run.request.file = output;
    if (op == Op::Dump) {
        run.worker = std::make_unique<ReadROMThread>(setup);
        run.request.rom_size = kSize;
    } else {
        run.worker = std::make_unique<ReadRamThread>(setup);
        run.request.ram_size = size;
        run.request.ram_type = 1;
    }
    return run;
}

// An unreadable file gives an empty array, which can't equal a 32-byte digest, so an output that
// has vanished fails the comparison with the hash taken before the run.
QByteArray sha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// addColumn and QFETCH need the enums known to Qt's meta-type system, and the macro has to stand
// at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Fault)

class TestOutputSafety : public QObject {
    Q_OBJECT
  private slots:
    void existing_output_survives_a_failed_run_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("size");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("dump, unplugged")
            << Op::Dump << kSize << Fault::Unplug << "Device no response.";
        QTest::newRow("dump, disk full")
            << Op::Dump << kSize << Fault::FullDisk << "Can not write file.";
        QTest::newRow("dump, cancelled")
            << Op::Dump << kSize << Fault::Cancel << "Cancelled by the user.";
        QTest::newRow("save read, unplugged")
            << Op::SaveRead << kSize << Fault::Unplug << "Device no response.";
        QTest::newRow("save read, disk full")
            << Op::SaveRead << kSize << Fault::FullDisk << "Can not write file.";
        // Small enough to stay in the file's write buffer until it is closed.
        QTest::newRow("save read of 8 KB, disk full")
            << Op::SaveRead << 8192 << Fault::FullDisk << "Can not write file.";
        QTest::newRow("save read, cancelled")
            << Op::SaveRead << kSize << Fault::Cancel << "Cancelled by the user.";
    }
    void existing_output_survives_a_failed_run()
    {
        QFETCH(Op, op);
        QFETCH(int, size);
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        ReaderRig rig(cart());
        SmallDisk disk(1024 * 1024);
        QTemporaryDir plain;
        QString folder = plain.path();
        if (fault == Fault::FullDisk) {
            QVERIFY2(disk.ok(), qPrintable("a full disk needs a tmpfs: " + disk.why()));
            folder = disk.path();
        }
        const QString output = folder + "/earlier.out";
        QVERIFY(write_file(output, random_bytes(65536, 5)));
        const QByteArray hash = sha256(output);
        // Room for a part of the new file only.
        if (fault == Fault::FullDisk)
            QVERIFY(disk.fill(size / 2));
        if (fault == Fault::Unplug) {
            ReaderFaults faults;
            faults.unplug_after_commands = 6;
            rig.reader->set_faults(faults);
        }
        SampleRun sample = worker_for(op, rig.setup(), output, size);
        TransferWorker &worker = *sample.worker;

        const RunReport run = run_worker(worker, sample.request, [&](int ile, int) {
            if (fault == Fault::Cancel && ile == 2 * kBlock)
                worker.canceled();
        });

        QCOMPARE(run.result(), 0);
        QVERIFY(run.log.contains(message));
        QCOMPARE(run.log.last(), kKept);
        QCOMPARE(sha256(output), hash);
        QCOMPARE(QFileInfo(output).size(), qint64(65536));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.out"});
    }

    // Once the write begins, the backup is the only copy of the cartridge's
    // save: one that is not on the disk whole must stop the run before it.
    void save_write_stops_when_its_backup_does_not_fit()
    {
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(2, kSave8K);
        options.cartridge.sram_size = 8192;
        ReaderRig rig(options);
        const Bytes previous = random_bytes(8192, 41);
        rig.reader->cartridge().sram() = previous;
        QTemporaryDir dir;
        WriteRequest request(dir, "next.sav", random_bytes(8192, 42));
        QVERIFY(request.written());
        request.backup();
        // The data folder, where the backup goes, on a disk with room for
        // half of it.
        SmallDisk disk(200 * 1024);
        QVERIFY2(disk.ok(), qPrintable("a full disk needs a tmpfs: " + disk.why()));
        QVERIFY(disk.fill(4096));
        qputenv("XDG_DATA_HOME", disk.path().toLocal8Bit());
        WriteRamThread worker(rig.setup());

        const RunReport run = run_worker(worker, request);
        qunsetenv("XDG_DATA_HOME");

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log.filter("Can not back up the save to ").size(), 1);
        QVERIFY(run.log.filter("Save backup: ").isEmpty());
        QVERIFY(rig.commands(kOpSaveWrite).empty());
        QVERIFY(rig.reader->cartridge().sram() == previous);
        QDirIterator backups(disk.path(), {"*.sav*"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!backups.hasNext(), qPrintable(backups.next()));
    }

    // The image is good and stays; each report beside it is either on the
    // disk whole or named as not written.
    void reports_that_do_not_fit_are_named_data()
    {
        QTest::addColumn<int>("room");               // pages free after the image
        QTest::addColumn<QStringList>("written");    // report suffixes
        QTest::addColumn<QStringList>("notWritten"); // report suffixes
        QTest::newRow("no room") << 0 << QStringList{}
                                 << QStringList{".report.txt", ".report.json"};
        QTest::newRow("room for the text")
            << 1 << QStringList{".report.txt"} << QStringList{".report.json"};
    }
    void reports_that_do_not_fit_are_named()
    {
        QFETCH(int, room);
        QFETCH(QStringList, written);
        QFETCH(QStringList, notWritten);
        ReaderRig rig(cart());
        const qint64 page = sysconf(_SC_PAGESIZE);
        SmallDisk disk(kSize + room * page);
        QVERIFY2(disk.ok(), qPrintable("a full disk needs a tmpfs: " + disk.why()));
        const QString image = disk.filePath("dump.ws");
        SampleRun sample = worker_for(Op::Dump, rig.setup(), image);

        const RunReport run = run_worker(*sample.worker, sample.request);

        QCOMPARE(run.result(), 1);
        QVERIFY(read_file(image) == rom());
        const Outcome &outcome = sample.worker->outcome();
        QStringList reported;
        for (const QString &suffix : written) {
            QVERIFY2(QFileInfo(image + suffix).size() > 0, qPrintable(suffix));
            QVERIFY(outcome.files.contains(image + suffix));
            reported << "Report: " + image + suffix;
        }
        for (const QString &suffix : notWritten) {
            QVERIFY2(!QFileInfo::exists(image + suffix), qPrintable(suffix));
            QVERIFY(outcome.not_written.contains(image + suffix));
            reported << "Can not write report: " + image + suffix;
        }
        QCOMPARE(run.log.filter("report", Qt::CaseInsensitive), reported);
    }

    void refused_outputs_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("output"); // "<dir>/" stands for a fresh folder
        QTest::addColumn<QString>("message");
        const QString regular = "The output must be a regular file.";
        const QString reader = "Can not write a file on the reader's drive.";
        QTest::newRow("dump into a FIFO") << Op::Dump << "<dir>/fifo" << regular;
        QTest::newRow("save read into a FIFO") << Op::SaveRead << "<dir>/fifo" << regular;
        QTest::newRow("dump into a device") << Op::Dump << "/dev/null" << regular;
        QTest::newRow("dump into a folder") << Op::Dump << "<dir>/" << regular;
        QTest::newRow("dump into the reader's CMD.CMD") << Op::Dump << "E:\\CMD.CMD" << reader;
        QTest::newRow("save read onto the reader's drive")
            << Op::SaveRead << "E:\\game.sav" << reader;
    }
    void refused_outputs()
    {
        QFETCH(Op, op);
        QFETCH(QString, output);
        QFETCH(QString, message);
        ReaderRig rig(cart());
        QTemporaryDir dir;
        output.replace("<dir>/", dir.path() + "/");
        QVERIFY(mkfifo(dir.filePath("fifo").toLocal8Bit().constData(), 0600) == 0);
        SampleRun sample = worker_for(op, rig.setup(), output);
        QElapsedTimer timer;
        timer.start();

        const RunReport run = run_worker(*sample.worker, sample.request);

        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log, QStringList{message});
        QVERIFY(rig.reader->trace().empty());
        QCOMPARE(rig.reader->counters().command_files, 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{"fifo"});
    }

    // A cancel that arrives after the start but before the run's first step.
    void cancel_right_after_the_start_is_kept()
    {
        ReaderRig rig(cart());
        QTemporaryDir dir;
        ReadROMThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("dump.ws");
        request.rom_size = kSize;
        // The new thread waits here, before run(), until the cancel is in.
        QSemaphore cancelled;
        QObject::connect(
            &worker, &QThread::started, &worker, [&] { cancelled.acquire(); },
            Qt::DirectConnection);
        RunReport report;
        QObject::connect(
            &worker, &TransferWorker::log, &worker, [&](const QString &t) { report.log << t; },
            Qt::DirectConnection);
        QObject::connect(
            &worker, &TransferWorker::error, &worker, [&](int err) { report.results << err; },
            Qt::DirectConnection);

        worker.start_run(request);
        worker.canceled();
        cancelled.release();
        worker.wait();

        QCOMPARE(report.result(), 0);
        QVERIFY(report.log.contains("Cancelled by the user."));
        QCOMPARE(rig.io_writes(kRomBank).size(), size_t(1));
        QVERIFY(!QFileInfo::exists(request.file));
    }
};

QTEST_GUILESS_MAIN(TestOutputSafety)
#include "output_safety_test.moc"
