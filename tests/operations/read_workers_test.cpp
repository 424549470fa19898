// ROM dump and save read against the virtual reader: what lands in the
// user's file, which banks were selected, progress, results, and the runs
// that must fail instead of reporting success.
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "support/worker_run.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What can go wrong in a run. Two of the values leave the reader alone and work purely through the
// output path; UnplugAfter also needs a command count, which the data rows pass beside it.
enum class Fault {
    NoReader,
    CommandFileRefused,
    OutputUnderMissingDir,
    OutputIsDirectory,
    UnplugAfter
};

// The save tests pass an empty ROM, since they compare nothing but SRAM; the dump tests keep the
// default SRAM size.
ReaderOptions flash_cart_with(const Bytes &rom, int sram_size = 32768)
{
    ReaderOptions options;
    options.cartridge.rom = rom;
    options.cartridge.sram_size = uint32_t(sram_size);
    return options;
}

// Applies a fault; returns the output path the run is given.
QString apply(Fault fault, ReaderRig &rig, const QTemporaryDir &dir, int unplug_after)
{
    ReaderFaults faults;
    switch (fault) {
    case Fault::NoReader:
        rig.host.remove_drive('E');
        break;
    case Fault::CommandFileRefused:
        faults.command_file_cannot_be_created = true;
        break;
    case Fault::OutputUnderMissingDir:
        // Returns before any fault is set: the folder "missing" is not created, so the path alone
        // makes the run fail.
        return dir.filePath("missing/out.bin");
    case Fault::OutputIsDirectory:
        return dir.path();
    case Fault::UnplugAfter:
        faults.unplug_after_commands = unplug_after;
        break;
    }
    // Reached by the cases that break out of the switch. The faults have to be in place before the
    // worker starts, so callers apply them while building the request.
    rig.reader->set_faults(faults);
    return dir.filePath("out.bin");
}

} // namespace

// QFETCH and addColumn need these enums as metatypes, and the macro has to stand outside any
// namespace, even though Fault is declared inside one.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Reason)

class TestReadWorkers : public QObject {
    Q_OBJECT
  private slots:
    // The first bank follows from the size, as the ROM ends at bank 255: 524288 / 65536 is 8
    // banks, and 256 - 8 = 248. With 16777216 bytes all 256 banks are used, so the first is 0.
    void dump_reads_the_top_banks_in_order_data()
    {
        QTest::addColumn<int>("romSize");
        QTest::addColumn<int>("firstBank");
        QTest::newRow("4 Mb: banks 248..255") << 524288 << 248;
        QTest::newRow("128 Mb: banks 0..255") << 16777216 << 0;
    }
    void dump_reads_the_top_banks_in_order()
    {
        QFETCH(int, romSize);
        QFETCH(int, firstBank);
        const Bytes rom = random_bytes(romSize, 7);
        ReaderRig rig(flash_cart_with(rom));
        QTemporaryDir dir;
        ReadROMThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("dump.ws");
        request.rom_size = romSize;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 1);
        QVERIFY(read_file(request.file) == rom);
        const Outcome &outcome = worker.outcome();
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.size, qint64(romSize));
        QCOMPARE(outcome.reader, QString("WSC_PCB02_FW301"));
        QCOMPARE(outcome.files, (QStringList{request.file, request.file + ".report.txt",
                                             request.file + ".report.json"}));
        // Checked before the dereference below: QVERIFY leaves the test function on failure, so a
        // run without checks ends as a failed test and not as a crash.
        QVERIFY(outcome.checks);
        QCOMPARE(outcome.checks->report.scan.whole.size, uint64_t(romSize));
        // The whole list of bank writes is compared, so a bank that is skipped, selected twice or
        // taken out of order fails the test, even if the file came out right.
        std::vector<uint32_t> banks;
        for (int b = firstBank; b < 256; ++b)
            banks.push_back(uint32_t(b));
        QVERIFY(rig.io_writes(kRomBank) == banks);
        const int blocks = romSize / kBlock;
        // One report per block plus the closing (1, 1). For 4 Mb that is 9 entries: (65536,
        // 524288) up to (524288, 524288), then (1, 1).
        QCOMPARE(run.progress.size(), blocks + 1);
        for (int i = 0; i < blocks; ++i)
            QCOMPARE(run.progress[i], qMakePair((i + 1) * kBlock, romSize));
        QCOMPARE(run.progress.last(), qMakePair(1, 1));
        // The run's own lines come first; the checks of the image follow them.
        QVERIFY(run.log.size() > 2);
        QCOMPARE(run.log[0], QString("Start dumping,please wait"));
        // The pattern allows one digit before the point, so a reported time of 10 seconds or more
        // would not match.
        QVERIFY(
            QRegularExpression("^Dump finished, time : \\d\\.\\dS$").match(run.log[1]).hasMatch());
    }

    // Cancels from within the progress callback, then runs the same worker again to show that it
    // can be reused.
    void dump_cancelled_after_the_third_block_leaves_the_file_alone()
    {
        const Bytes rom = random_bytes(524288, 3);
        ReaderRig rig(flash_cart_with(rom));
        QTemporaryDir dir;
        ReadROMThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("dump.ws");
        request.rom_size = 524288;
        const Bytes earlier = random_bytes(1000, 4);
        QVERIFY(write_file(request.file, earlier));

        const RunReport run = run_worker(worker, request, [&](int ile, int) {
            // The third report comes at 3 * 65536 = 196608 bytes. Cancelling there must stop the
            // run before a fourth bank is selected, which the count of bank writes below confirms.
            if (ile == 3 * kBlock)
                worker.canceled();
        });

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.progress.last(), qMakePair(1, 1));
        QVERIFY(read_file(request.file) == earlier);
        // The folder listing shows that no partial file was left under another name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dump.ws"});
        QCOMPARE(rig.io_writes(kRomBank).size(), size_t(3));
        QCOMPARE(worker.outcome().result, Outcome::Result::Cancelled);
        QCOMPARE(worker.outcome().reason, Reason::Cancelled);
        QCOMPARE(run.log, (QStringList{"Start dumping,please wait", "Cancelled by the user.",
                                       "The file was left unchanged; the partial data was "
                                       "discarded."}));

        // The cancel does not carry over into the next run.
        const RunReport again = run_worker(worker, request);
        QCOMPARE(again.result(), 1);
        QVERIFY(read_file(request.file) == rom);
    }

    void dump_failures_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("unplugAfter");
        QTest::addColumn<QString>("message");
        // Also picks the branch at the end of the test: -1 marks runs that stop before the first
        // bank select, 0 a run that had already read some blocks.
        QTest::addColumn<int>("fileSize"); // -1: no file, 0: nothing kept
        QTest::addColumn<Reason>("reason");
        QTest::newRow("no reader")
            << Fault::NoReader << 0 << "Can not found WSC Driver." << -1 << Reason::NoReader;
        QTest::newRow("command file refused")
            << Fault::CommandFileRefused << 0 << "Initialize device error." << -1
            << Reason::InitFailed;
        QTest::newRow("output under a missing folder")
            << Fault::OutputUnderMissingDir << 0 << "Can not create file." << -1
            << Reason::OutputFile;
        QTest::newRow("output is a folder")
            << Fault::OutputIsDirectory << 0 << "The output must be a regular file." << -1
            << Reason::OutputFile;
        // The reader goes after init and three bank selects: the third
        // bank's window read fails.
        QTest::newRow("unplugged while reading the third bank")
            << Fault::UnplugAfter << 4 << "Device no response." << 0 << Reason::NoResponse;
    }
    void dump_failures()
    {
        QFETCH(Fault, fault);
        QFETCH(int, unplugAfter);
        QFETCH(QString, message);
        QFETCH(int, fileSize);
        QFETCH(Reason, reason);
        const Bytes rom = random_bytes(524288, 5);
        ReaderRig rig(flash_cart_with(rom));
        QTemporaryDir dir;
        ReadROMThread worker(rig.setup());
        OperationRequest request;
        request.file = apply(fault, rig, dir, unplugAfter);
        request.rom_size = 524288;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QVERIFY2(run.log.contains(message), qPrintable(run.log.join(" | ")));
        // Failed runs close their progress with (1, 1) just as successful ones do, so this pair
        // says that a run is over, not that it worked.
        QCOMPARE(run.progress.last(), qMakePair(1, 1));
        QCOMPARE(worker.outcome().result, Outcome::Result::Failure);
        QCOMPARE(worker.outcome().reason, reason);
        QCOMPARE(worker.outcome().reason_text, message);
        QVERIFY(worker.outcome().files.isEmpty());
        if (fileSize < 0) {
            // Tests for a regular file and not for mere existence, because in the "output is a
            // folder" row the path does exist, as a directory.
            QVERIFY(!QFileInfo(request.file).isFile());
            QVERIFY(rig.io_writes(kRomBank).empty());
        } else {
            // Blocks read before the failure do not make a file.
            QVERIFY(!QFileInfo::exists(request.file));
            // The target's folder started empty, so any file found here would be partial data left
            // behind.
            QCOMPARE(QDir(QFileInfo(request.file).path()).entryList(QDir::Files).size(), 0);
        }
    }

    void save_read_copies_sram_page_by_page_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("8 KB") << 8192;
        QTest::newRow("32 KB") << 32768;
        QTest::newRow("128 KB") << 131072;
        QTest::newRow("512 KB") << 524288;
    }
    void save_read_copies_sram_page_by_page()
    {
        QFETCH(int, size);
        ReaderRig rig(flash_cart_with({}, size));
        const Bytes sram = random_bytes(size, 11);
        // Filled directly in the virtual cartridge before the run, so the expected bytes do not
        // depend on the save write code.
        rig.reader->cartridge().sram() = sram;
        QTemporaryDir dir;
        ReadRamThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("save.sav");
        request.ram_size = size;
        request.ram_type = 1;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 1);
        QVERIFY(read_file(request.file) == sram);
        // 8192 / 65536 and 32768 / 65536 both give 0, yet one page still has to be selected, hence
        // the lower bound of 1. 131072 bytes give 2 pages and 524288 give 8.
        const int pages = qMax(1, size / kBlock);
        std::vector<uint32_t> selected;
        for (int i = 0; i < pages; ++i)
            selected.push_back(uint32_t(i));
        QVERIFY(rig.io_writes(kSaveBank) == selected);
        int requested = 0;
        for (const TraceEntry &e : rig.commands(kOpReadBlock)) {
            // A single request may ask for at most 8 KB, so a full 64 KB page takes at least eight
            // of them.
            QVERIFY(e.length <= 8192);
            requested += int(e.length);
        }
        // The lengths must add up to exactly the save size, so a repeated or surplus request fails
        // here even when the file is correct.
        QCOMPARE(requested, size);
        // Memory under a page reports only the final progress.
        QCOMPARE(run.progress.size(), size < kBlock ? 1 : pages + 1);
        // The size test skips the loop for saves under 64 KB, whose one progress entry is the
        // closing (1, 1).
        for (int i = 0; size >= kBlock && i < pages; ++i)
            QCOMPARE(run.progress[i], qMakePair((i + 1) * kBlock, size));
        QCOMPARE(run.progress.last(), qMakePair(1, 1));
        QCOMPARE(run.log[0], QString("Start reading,please wait"));
        QVERIFY(QRegularExpression("^Read finished, time : \\d+ms$").match(run.log[1]).hasMatch());
    }

    void save_read_refusals_and_failures_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("type");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("unplugAfter");
        QTest::addColumn<QString>("message");
        // Whether the reader sees any traffic at all. A bad size or type is refused beforehand, so
        // the -1 unplug count in those rows plays no part; a missing output folder is noticed
        // after the reader has been contacted.
        QTest::addColumn<bool>("contacted");
        QTest::newRow("NONE") << 0 << 0 << Fault::UnplugAfter << -1 << "Error save size." << false;
        QTest::newRow("EEPROM") << 1024 << 2 << Fault::UnplugAfter << -1 << "Not support." << false;
        QTest::newRow("output under a missing folder")
            << 32768 << 1 << Fault::OutputUnderMissingDir << 0 << "Can not create file." << true;
        // The reader goes after init, the page select and the first request.
        QTest::newRow("unplugged while reading page 0")
            << 131072 << 1 << Fault::UnplugAfter << 3 << "Device no response." << true;
    }
    void save_read_refusals_and_failures()
    {
        QFETCH(int, size);
        QFETCH(int, type);
        QFETCH(Fault, fault);
        QFETCH(int, unplugAfter);
        QFETCH(QString, message);
        QFETCH(bool, contacted);
        // As large as the biggest save requested in the rows, so the cartridge's size is not what
        // makes a run fail.
        ReaderRig rig(flash_cart_with({}, 131072));
        QTemporaryDir dir;
        ReadRamThread worker(rig.setup());
        OperationRequest request;
        request.file = apply(fault, rig, dir, unplugAfter);
        request.ram_size = size;
        request.ram_type = type;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QVERIFY2(run.log.contains(message), qPrintable(run.log.join(" | ")));
        QCOMPARE(run.progress.last(), qMakePair(1, 1));
        // Compared in both directions: a refused request must leave the trace empty, and the other
        // rows must have reached the reader.
        QCOMPARE(!rig.reader->trace().empty(), contacted);
        QVERIFY(!QFileInfo::exists(request.file));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestReadWorkers)
#include "read_workers_test.moc"
