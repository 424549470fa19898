// What must hold before a write changes a cartridge, and a save read that
// cannot be trusted: oversize saves (by the header, the RAM SIZE chosen or
// the size the cartridge answers to) and images refused, the flash image read
// whole before the erase, the save backed up before it is overwritten, a
// reader that dies during chip detection named as such, and replies that
// change from read to read ending the save read as a failure.
#include "operations/ReadRamThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "support/worker_run.h"
#include "virtual-reader/sample_rom.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The rows below show what these header codes mean to the worker: 0x02 gives a limit of 32768
// bytes, and 0x00 gives none, so the chosen RAM SIZE is used instead.
constexpr uint8_t kSave32K = 0x02;
constexpr uint8_t kNoSave = 0x00;

// A cartridge whose header declares `save_code`, with `sram` bytes of SRAM.
ReaderOptions cart_declaring(uint8_t save_code, int sram)
{
    ReaderOptions options;
    options.cartridge.rom = sample_rom::generate(2, save_code);
    options.cartridge.sram_size = uint32_t(sram);
    options.cartridge.erase_time_us = 1'000'000;
    return options;
}

// The chip-erase command's last cycle, which only an erase sends.
bool erased(const ReaderRig &rig)
{
    // Other byte writes may appear in the trace without an erase having been sent, so the value is
    // checked and not merely the opcode.
    for (const TraceEntry &e : rig.commands(kOpByteWrite))
        if (e.value == 0x10)
            return true;
    return false;
}

// Worked out afresh on each call because the answer depends on Qt's test mode. A value stored
// before initTestCase ran would name the user's real folder.
QString backup_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/save-backups";
}

} // namespace

class TestSaveAndFlashSafety : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        // Backups go to a test folder, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        // Must come after test mode is switched on: the other way round, this would delete the
        // user's own backups. It also clears what an interrupted earlier run left behind.
        QDir(backup_folder()).removeRecursively();
    }
    void cleanupTestCase() { QDir(backup_folder()).removeRecursively(); }

    void oversize_save_data()
    {
        QTest::addColumn<int>("saveCode");
        QTest::addColumn<int>("sram");    // what the cartridge has
        QTest::addColumn<bool>("blank");  // its content all 0xFF, else a save
        QTest::addColumn<int>("ramSize"); // the RAM SIZE chosen
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("refusal"); // the run's lines; empty: written
        QTest::addColumn<bool>("pastMemory");     // written past the end of the memory
        // Sizes as "32 KB".
        const auto size = [](int bytes) { return QString("%1 KB").arg(bytes / 1024); };
        const auto larger = [&](int bytes) {
            return QString("The file is larger than the cartridge's save memory (%1).")
                .arg(size(bytes));
        };
        const auto repeats = [&](int bytes) {
            return QStringList{
                "Start writing,please wait", larger(bytes),
                QString("The save memory repeats after its first %1.").arg(size(bytes))};
        };
        const int k32 = 32768;
        const int k128 = 131072;
        QTest::newRow("header 32 KB, file 64 KB")
            << int(kSave32K) << k32 << false << 524288 << 65536 << false << QStringList{larger(k32)}
            << false;
        QTest::newRow("no save declared, RAM SIZE 8 KB, file 32 KB")
            << int(kNoSave) << k32 << false << 8192 << k32 << false << QStringList{larger(8192)}
            << false;
        QTest::newRow("header 32 KB, file 64 KB, confirmed")
            << int(kSave32K) << k32 << false << k32 << 65536 << true << QStringList() << true;
        QTest::newRow("header 32 KB, file 32 KB")
            << int(kSave32K) << k32 << false << 0 << k32 << false << QStringList() << false;
        QTest::newRow("no size named, file 32 KB")
            << int(kNoSave) << k32 << false << 0 << k32 << false << QStringList() << false;
        QTest::newRow("no size named, 32 KB SRAM, file 64 KB")
            << int(kNoSave) << k32 << false << 0 << 65536 << false << repeats(k32) << false;
        QTest::newRow("no size named, 32 KB SRAM, file 1 MB")
            << int(kNoSave) << k32 << false << 0 << 1048576 << false << repeats(k32) << false;
        QTest::newRow("no size named, 32 KB SRAM, file 16 MB")
            << int(kNoSave) << k32 << false << 0 << 16777216 << false << repeats(k32) << false;
        QTest::newRow("no size named, blank 32 KB SRAM, file 64 KB")
            << int(kNoSave) << k32 << true << 0 << 65536 << false << repeats(k32) << false;
        QTest::newRow("no size named, 128 KB SRAM, file 256 KB")
            << int(kNoSave) << k128 << false << 0 << 262144 << false << repeats(k128) << false;
        // Blank memory reads alike at every size; it is not taken for a
        // small one.
        QTest::newRow("no size named, blank 128 KB SRAM, file 128 KB")
            << int(kNoSave) << k128 << true << 0 << k128 << false << QStringList() << false;
        QTest::newRow("no size named, 32 KB SRAM, file 64 KB, allowed")
            << int(kNoSave) << k32 << false << 0 << 65536 << true << QStringList() << true;
        QTest::newRow("no size named, no SRAM, file 32 KB")
            << int(kNoSave) << 0 << false << 0 << k32 << false
            << QStringList{"Start writing,please wait",
                           "The cartridge has no save memory that keeps a write."}
            << false;
        QTest::newRow("no size named, file past 16 MB")
            << int(kNoSave) << k32 << false << 0 << 16777216 + 65536 << true
            << QStringList{"The file is larger than the 16MB of save memory the reader can "
                           "reach."}
            << false;
    }
    void oversize_save()
    {
        QFETCH(int, saveCode);
        QFETCH(int, sram);
        QFETCH(bool, blank);
        QFETCH(int, ramSize);
        QFETCH(int, fileSize);
        QFETCH(bool, allowed);
        QFETCH(QStringList, refusal);
        QFETCH(bool, pastMemory);
        ReaderRig rig(cart_declaring(uint8_t(saveCode), sram));
        const Bytes before = blank ? Bytes(size_t(sram), 0xFF) : random_bytes(sram, 2);
        rig.reader->cartridge().sram() = before;
        QTemporaryDir dir;
        WriteRamThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("big.sav");
        const Bytes file = random_bytes(fileSize, 3);
        QVERIFY(write_file(request.file, file));
        request.file_size = fileSize;
        request.ram_size = ramSize;
        request.allow_oversize = allowed;

        const RunReport run = run_worker(worker, request);

        if (refusal.isEmpty()) {
            QCOMPARE(run.result(), 1);
            const Bytes &now = rig.reader->cartridge().sram();
            // The last page written lies over the ones before it.
            const int tail = qMin(fileSize, sram);
            QVERIFY(std::equal(file.end() - tail, file.end(), now.end() - tail));
            QCOMPARE(worker.outcome().wrote_past_memory, pastMemory);
        } else {
            QCOMPARE(run.result(), 0);
            QCOMPARE(run.log, refusal);
            // At most the size probe's byte and its undo were written.
            QVERIFY(rig.reader->cartridge().sram() == before);
            for (const TraceEntry &e : rig.commands(kOpSaveWrite))
                QCOMPARE(int(e.length), 1);
        }
    }

    void flash_image_refused_before_the_erase_data()
    {
        QTest::addColumn<int>("chosenSize"); // the size when it was chosen
        QTest::addColumn<QString>("change"); // what happens to it afterwards
        QTest::addColumn<int>("manufacturer");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("contacted");
        QTest::newRow("shrinks after it was chosen")
            << 524288 << "shrink" << 0x01 << 0x7E << "The file changed after it was chosen."
            << false;
        QTest::newRow("vanishes after it was chosen")
            << 524288 << "remove" << 0x01 << 0x7E << "Can not read file." << false;
        QTest::newRow("missing when chosen")
            << 0 << "remove" << 0x01 << 0x7E << "Can not read file." << false;
        QTest::newRow("a folder") << 4096 << "folder" << 0x01 << 0x7E << "Can not read file."
                                  << false;
        QTest::newRow("1 MB image, 512 KB chip")
            << 1048576 << "" << 0x04 << 0x0C << "The image is larger than the flash chip (512 KB)."
            << true;
        QTest::newRow("16 MB image, 8 MB chip")
            << 16777216 << "" << 0x01 << 0x7E << "The image is larger than the flash chip (8 MB)."
            << true;
    }
    void flash_image_refused_before_the_erase()
    {
        QFETCH(int, chosenSize);
        QFETCH(QString, change);
        QFETCH(int, manufacturer);
        QFETCH(int, device);
        QFETCH(QString, message);
        QFETCH(bool, contacted);
        ReaderOptions options;
        options.cartridge.manufacturer = uint8_t(manufacturer);
        options.cartridge.device = uint8_t(device);
        ReaderRig rig(options);
        QTemporaryDir dir;
        WriteFlashThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("image.ws");
        QVERIFY(write_file(request.file, random_bytes(qMax(chosenSize, 1), 6)));
        request.file_size = chosenSize;
        if (change == "shrink")
            QVERIFY(QFile::resize(request.file, 65536));
        else if (change == "remove")
            QVERIFY(QFile::remove(request.file));
        else if (change == "folder")
            request.file = dir.path();

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log.last(), message);
        QVERIFY(!erased(rig));
        QVERIFY(rig.commands(kOpProgramFast).empty());
        QCOMPARE(!rig.reader->trace().empty(), contacted);
    }

    void reader_dying_during_chip_detection()
    {
        ReaderRig rig;
        ReaderFaults faults;
        faults.unplug_after_commands = 2; // init and the bank select
        rig.reader->set_faults(faults);
        QTemporaryDir dir;
        WriteFlashThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("image.ws");
        QVERIFY(write_file(request.file, random_bytes(524288, 6)));
        request.file_size = 524288;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log, QStringList{"Device no response."});
    }

    void save_backed_up_before_writing()
    {
        ReaderRig rig(cart_declaring(kSave32K, 32768));
        const Bytes previous = random_bytes(32768, 41);
        rig.reader->cartridge().sram() = previous;
        QTemporaryDir dir;
        const Bytes next = random_bytes(32768, 42);
        WriteRamThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("next.sav");
        QVERIFY(write_file(request.file, next));
        request.file_size = 32768;
        request.backup = true;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 1);
        QVERIFY(rig.reader->cartridge().sram() == next);
        const QStringList named = run.log.filter("Save backup: ");
        QCOMPARE(named.size(), 1);
        const QString backup = named.front().mid(QString("Save backup: ").size());
        QVERIFY2(backup.startsWith(QDir::toNativeSeparators(backup_folder())), qPrintable(backup));
        QVERIFY(read_file(QDir::fromNativeSeparators(backup)) == previous);
    }

    // The backup's reads serve the passes after it: a page that reads as
    // the file's is read once (it agrees with the file as a second read
    // would) and not written again, and the size probe takes the memory's
    // content from the backup. The verify still reads every page.
    void save_backup_shares_its_reads_data()
    {
        QTest::addColumn<QString>("before"); // file, first page, other, blank
        QTest::addColumn<int>("ramSize");    // 0: the cartridge is asked
        QTest::addColumn<bool>("spoilt");    // replies altered on the way
        QTest::addColumn<int>("backupReads");
        QTest::addColumn<QVector<int>>("written");
        QTest::addColumn<QString>("line"); // the run's last line, if it is new
        const QString held = "%1 of 2 pages already held the file's data and were not written "
                             "again.";
        QTest::newRow("holds the file")
            << "file" << 131072 << false << 2 << QVector<int>{} << held.arg(2);
        QTest::newRow("holds its first page")
            << "first page" << 131072 << false << 3 << QVector<int>{1} << held.arg(1);
        QTest::newRow("holds another save")
            << "other" << 131072 << false << 4 << QVector<int>{0, 1} << QString();
        QTest::newRow("holds the file, replies spoilt")
            << "file" << 131072 << true << 0 << QVector<int>{} << QString();
        QTest::newRow("blank, size asked of the cartridge")
            << "blank" << 0 << false << 4 << QVector<int>{0, 1} << QString();
    }
    void save_backup_shares_its_reads()
    {
        QFETCH(QString, before);
        QFETCH(int, ramSize);
        QFETCH(bool, spoilt);
        QFETCH(int, backupReads);
        QFETCH(QVector<int>, written);
        QFETCH(QString, line);
        constexpr int kSize = 131072;
        ReaderRig rig(cart_declaring(kNoSave, kSize));
        const Bytes file = random_bytes(kSize, 51);
        Bytes previous = before == "blank" ? Bytes(kSize, 0xFF) : random_bytes(kSize, 52);
        if (before == "file")
            previous = file;
        else if (before == "first page")
            std::copy_n(file.begin(), kBlock, previous.begin());
        rig.reader->cartridge().sram() = previous;
        ReaderFaults faults;
        faults.corrupt_replies = spoilt;
        rig.reader->set_faults(faults);
        QTemporaryDir dir;
        WriteRamThread worker(rig.setup());
        WriteRequest input(dir, "next.sav", file);
        QVERIFY(input.written());
        const OperationRequest request = input.ram_size(ramSize).backup().verify();

        const RunReport run = run_worker(worker, request);

        std::vector<int> writes;
        for (const TraceEntry &e : rig.commands(kOpSaveWrite))
            if (e.length > 1)
                writes.push_back(int(e.length));
        QCOMPARE(int(writes.size()), written.size());
        if (spoilt) {
            // A read that differs from the file is no proof: read again,
            // it never agrees, and nothing is written.
            QCOMPARE(run.result(), 0);
            QVERIFY(run.log.contains("The save reads differently each time, at offset 0."));
            QVERIFY(run.log.filter("Save backup: ").isEmpty());
            QVERIFY(rig.reader->cartridge().sram() == previous);
            return;
        }
        QCOMPARE(run.result(), 1);
        QVERIFY(rig.reader->cartridge().sram() == file);
        const QStringList named = run.log.filter("Save backup: ");
        QCOMPARE(named.size(), 1);
        QVERIFY(read_file(QDir::fromNativeSeparators(
                    named.front().mid(QString("Save backup: ").size()))) == previous);
        // Pages selected: both for the backup, those written, both to check
        // (the probe selects pages of its own).
        std::vector<uint32_t> selected{0, 1};
        for (int page : written)
            selected.push_back(uint32_t(page));
        selected.insert(selected.end(), {0, 1});
        if (ramSize != 0)
            QVERIFY(rig.io_writes(kSaveBank) == selected);
        // Page reads: the backup's, then one of each page to check.
        int read_bytes = 0;
        for (const TraceEntry &e : rig.commands(kOpReadBlock))
            if (e.length > 1)
                read_bytes += int(e.length);
        QCOMPARE(read_bytes, (backupReads + 2) * kBlock);
        if (line.isEmpty())
            QCOMPARE(run.log.last(),
                     QString("Verified: the save memory matches the file, 128 KB."));
        else
            QCOMPARE(run.log.last(), line);
        // The probe reads nothing of its own before its byte is written.
        bool probe_wrote = false;
        for (const TraceEntry &e : rig.reader->trace()) {
            probe_wrote |= e.opcode == kOpSaveWrite && e.length == 1;
            if (e.opcode == kOpReadBlock && e.length == 1)
                QVERIFY(probe_wrote);
        }
        QCOMPARE(probe_wrote, ramSize == 0);
    }

    // The protocol has no acknowledgement: a reply spoilt on the way must
    // not become the user's save, nor let a write go ahead without backup.
    void replies_that_change_between_reads()
    {
        ReaderRig rig(cart_declaring(kSave32K, 131072));
        ReaderFaults faults;
        faults.corrupt_replies = true;
        rig.reader->set_faults(faults);
        QTemporaryDir dir;
        const QString earlier = dir.filePath("earlier.sav");
        const Bytes kept = random_bytes(1000, 8);
        QVERIFY(write_file(earlier, kept));

        ReadRamThread read(rig.setup());

        OperationRequest read_request;
        read_request.file = earlier;
        read_request.ram_size = 131072;
        read_request.ram_type = 1;
        read_request.read_twice = true;
        const RunReport reading = run_worker(read, read_request);
        QCOMPARE(reading.result(), 0);
        QVERIFY(reading.log.contains("The save reads differently each time, at offset 0."));
        QVERIFY(read_file(earlier) == kept);

        WriteRamThread write(rig.setup());

        OperationRequest write_request;
        write_request.file = dir.filePath("next.sav");
        QVERIFY(write_file(write_request.file, random_bytes(32768, 9)));
        write_request.file_size = 32768;
        write_request.backup = true;
        const RunReport writing = run_worker(write, write_request);
        QCOMPARE(writing.result(), 0);
        QVERIFY(rig.commands(kOpSaveWrite).empty());
    }

    void save_read_twice_reads_every_page_twice()
    {
        ReaderRig rig(cart_declaring(kSave32K, 131072));
        const Bytes sram = random_bytes(131072, 12);
        rig.reader->cartridge().sram() = sram;
        QTemporaryDir dir;
        ReadRamThread read(rig.setup());
        OperationRequest read_request;
        read_request.file = dir.filePath("save.sav");
        read_request.ram_size = 131072;
        read_request.ram_type = 1;
        read_request.read_twice = true;

        QCOMPARE(run_worker(read, read_request).result(), 1);

        QVERIFY(read_file(read_request.file) == sram);
        int requested = 0;
        for (const TraceEntry &e : rig.commands(kOpReadBlock))
            requested += int(e.length);
        QCOMPARE(requested, 2 * 131072);
        QVERIFY(rig.io_writes(kSaveBank) == (std::vector<uint32_t>{0, 1}));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSaveAndFlashSafety)
#include "save_and_flash_safety_test.moc"
