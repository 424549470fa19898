// Save write and flash programming against the virtual reader: what the
// cartridge holds afterwards, the commands chosen, time-outs on virtual
// time, cancel, check failures, refusals, and a reader that goes away.
#include "operations/ReadROMThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "support/command_hook.h"
#include "support/worker_run.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// The maximum that erase progress is reported against, in milliseconds. The tests also use it to
// pick out erase reports: it is not a multiple of 64 KB, so it cannot be mistaken for an image
// size.
constexpr int kEraseLimit = 80000;

// Flash cartridge with the given chip ids, which decide the programming command in FAST mode and
// the size limit for an image. The erase takes two seconds, far below the 80 second limit, so it
// ends normally unless a fault is set.
ReaderOptions flash_cart(uint8_t manufacturer = 0x01, uint8_t device = 0x7E)
{
    ReaderOptions options;
    options.cartridge.kind = RomKind::Flash;
    options.cartridge.manufacturer = manufacturer;
    options.cartridge.device = device;
    options.cartridge.erase_time_us = 2'000'000;
    return options;
}

// Only the SRAM size is set; the tests pass the worker its ram_size themselves.
ReaderOptions sram_cart(int size)
{
    ReaderOptions options;
    options.cartridge.sram_size = uint32_t(size);
    return options;
}

// An image with a blank block, which is not sent, and a block whose first
// half is blank, so that blank chunks are sent too.
Bytes flash_image(int size)
{
    Bytes image = random_bytes(size, 21);
    std::fill(image.begin() + kBlock, image.begin() + 2 * kBlock + kBlock / 2, 0xFF);
    return image;
}

// The console line of a run that skipped `blank` of `blocks` blocks.
QString skipped_line(int blank, int blocks)
{
    return QString("%1 of %2 blocks were blank (all 0xFF) and were skipped: the chip erase had "
                   "already set them.")
        .arg(blank)
        .arg(blocks);
}

// The anchors make the pattern cover the whole line. A pattern with alternatives needs its own
// group, or each anchor would bind to only one of them.
bool matches(const QString &pattern, const QString &text)
{
    return QRegularExpression("^" + pattern + "$").match(text).hasMatch();
}

// Adds up all three programming opcodes, so a block sent with an unexpected one is still counted.
int programming_commands(const ReaderRig &rig)
{
    return int(rig.commands(kOpProgramStable).size() + rig.commands(kOpProgramHigh).size() +
               rig.commands(kOpProgramFast).size());
}

// The chip-erase command's last cycle, which only an erase sends.
bool erased(const ReaderRig &rig)
{
    for (const TraceEntry &e : rig.commands(kOpByteWrite))
        if (e.value == 0x10)
            return true;
    return false;
}

// Whether a run has reached `point`, by the commands the reader received.
bool reached(const ReaderRig &rig, const QString &point)
{
    if (point == "start")
        return !rig.commands(kOpInit).empty();
    if (point == "chip detected") // the identifier mode left
        for (const TraceEntry &e : rig.commands(kOpByteWrite))
            if (e.value == 0xF0)
                return true;
    if (point == "erasing") // the erase status asked
        return !rig.commands(kOpStatus).empty();
    if (point == "backup") // its first page selected
        return !rig.io_writes(kSaveBank).empty();
    if (point == "probe") // its byte written
        return !rig.commands(kOpSaveWrite).empty();
    return false;
}

// Cancels the worker's run once it has reached `point`.
std::function<void()> cancel_at(const ReaderRig &rig, TransferWorker &worker, const QString &point)
{
    return [&rig, &worker, point, done = false]() mutable {
        if (!done && reached(rig, point)) {
            done = true;
            worker.canceled();
        }
    };
}

} // namespace

class TestWriteWorkers : public QObject {
    Q_OBJECT
  private slots:
    void save_write_and_check_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunks"); // per page
        QTest::newRow("8 KB") << 8192 << 17;
        QTest::newRow("32 KB") << 32768 << 66;
        QTest::newRow("128 KB") << 131072 << 132;
        QTest::newRow("512 KB") << 524288 << 132;
    }
    void save_write_and_check()
    {
        QFETCH(int, size);
        QFETCH(int, chunks);
        ReaderRig rig(sram_cart(size));
        QTemporaryDir dir;
        const Bytes save = random_bytes(size, 13);
        WriteRamThread worker(rig.setup());
        WriteRequest input(dir, "in.sav", save);
        QVERIFY(input.written());
        const OperationRequest request = input.ram_size(size).verify();

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 1);
        QVERIFY(rig.reader->cartridge().sram() == save);
        const int pages = qMax(1, size / kBlock);
        const std::vector<TraceEntry> writes = rig.commands(kOpSaveWrite);
        QCOMPARE(int(writes.size()), pages);
        for (const TraceEntry &w : writes) {
            QCOMPARE(int(w.length), qMin(size, kBlock));
            QCOMPARE(int(w.chunk_lengths.size()), chunks);
        }
        // Each page selected once to write and once to check.
        std::vector<uint32_t> selected;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < pages; ++i)
                selected.push_back(uint32_t(i));
        QVERIFY(rig.io_writes(kSaveBank) == selected);
        QCOMPARE(run.log.size(), 4);
        QCOMPARE(run.log[0], QString("Start writing,please wait"));
        QVERIFY(matches("Writing finished, time : \\d+ms", run.log[1]));
        QCOMPARE(run.log[2], QString("Start checking,please wait"));
        // What the check compared, once it all matched.
        QCOMPARE(run.log[3],
                 QString("Verified: the save memory matches the file, %1 KB.").arg(size / 1024));
        // Phase starts, one report per page in both passes (64 KB pages
        // only), the final one.
        QVector<QPair<int, int>> expected{{0, 1}};
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; size >= kBlock && i < pages; ++i)
                expected.append({(i + 1) * kBlock, size});
            if (pass == 0)
                expected.append({0, 1});
        }
        expected.append({1, 1});
        QCOMPARE(run.progress, expected);
    }

    void save_check_error_fails_after_checking_every_page()
    {
        ReaderRig rig(sram_cart(131072));
        ReaderFaults faults;
        faults.corrupt_replies = true; // every read-back differs
        rig.reader->set_faults(faults);
        QTemporaryDir dir;
        WriteRamThread worker(rig.setup());
        WriteRequest input(dir, "in.sav", random_bytes(131072, 2));
        QVERIFY(input.written());
        const OperationRequest request = input.ram_size(131072).verify();

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QVERIFY(run.log.contains("Check error, bolock  :0"));
        QVERIFY(run.log.contains("Check error, bolock  :65536"));
        // The outcome names what the console said: two blocks, the first
        // difference within the first.
        QCOMPARE(worker.outcome().reason, Reason::VerifyFailed);
        QCOMPARE(worker.outcome().differing_blocks, 2);
        QVERIFY(worker.outcome().first_difference >= 0 &&
                worker.outcome().first_difference < kBlock);
        QCOMPARE(run.progress[run.progress.size() - 2], qMakePair(131072, 131072));
    }

    void save_write_refusals_and_failures_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<int>("unplugAfter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("state"); // the lines after the message
        QTest::addColumn<bool>("contacted");
        QTest::newRow("empty file")
            << 0 << true << -1 << "Error file size." << QStringList() << false;
        QTest::newRow("over 64 KB, not whole pages")
            << 100000 << true << -1 << "Error file size, need 64KB pages." << QStringList()
            << false;
        QTest::newRow("file vanished")
            << 8192 << false << -1 << "Can not read file." << QStringList() << false;
        // The reader goes after init, the header's bank select, page 0's
        // select and its write.
        QTest::newRow("unplugged after page 0")
            << 131072 << true << 4 << "Device no response."
            << QStringList{"1 of 2 save pages are written; the rest of the save memory holds "
                           "the old save.",
                           "No backup of the old save was made."}
            << true;
    }
    void save_write_refusals_and_failures()
    {
        QFETCH(int, fileSize);
        QFETCH(bool, fileExists);
        QFETCH(int, unplugAfter);
        QFETCH(QString, message);
        QFETCH(QStringList, state);
        QFETCH(bool, contacted);
        ReaderRig rig(sram_cart(131072));
        ReaderFaults faults;
        faults.unplug_after_commands = unplugAfter;
        rig.reader->set_faults(faults);
        QTemporaryDir dir;
        WriteRamThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("in.sav");
        if (fileExists)
            QVERIFY(write_file(request.file, random_bytes(fileSize, 4)));
        request.file_size = fileSize;
        request.ram_size = 131072;
        request.verify = true;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log.mid(run.log.size() - 1 - state.size()), QStringList{message} + state);
        QCOMPARE(run.progress.last(), qMakePair(1, 1));
        QCOMPARE(!rig.reader->trace().empty(), contacted);
        QVERIFY(int(rig.commands(kOpSaveWrite).size()) <= 1);
        if (!fileExists)
            QVERIFY(rig.commands(kOpSaveWrite).empty());
    }

    void flash_round_trip_data()
    {
        QTest::addColumn<bool>("stable");
        QTest::addColumn<int>("manufacturer");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("imageSize");
        QTest::addColumn<int>("opcode");
        QTest::addColumn<int>("chunks");
        QTest::newRow("STABLE, fast chip") << true << 0x01 << 0x7E << 524288 << 0x0A << 132;
        QTest::newRow("FAST, high-speed chip") << false << 0x20 << 0xCA << 524288 << 0x0B << 132;
        QTest::newRow("FAST, fast chip") << false << 0x01 << 0x7E << 524288 << 0x0C << 137;
        QTest::newRow("FAST, low-speed chip") << false << 0x04 << 0x0C << 524288 << 0x0A << 132;
        QTest::newRow("FAST, unlisted chip") << false << 0x89 << 0x7E << 524288 << 0x0A << 132;
        QTest::newRow("STABLE, 16 MB image") << true << 0x89 << 0x7E << 16777216 << 0x0A << 132;
    }
    void flash_round_trip()
    {
        QFETCH(bool, stable);
        QFETCH(int, manufacturer);
        QFETCH(int, device);
        QFETCH(int, imageSize);
        QFETCH(int, opcode);
        QFETCH(int, chunks);
        ReaderRig rig(flash_cart(uint8_t(manufacturer), uint8_t(device)));
        QTemporaryDir dir;
        const Bytes image = flash_image(imageSize);
        WriteFlashThread worker(rig.setup());
        WriteRequest input(dir, "in.ws", image);
        QVERIFY(input.written());
        const OperationRequest request = input.stable(stable).verify();

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 1);
        const int blocks = imageSize / kBlock;
        QCOMPARE(run.log.size(), 7);
        QCOMPARE(run.log[0], QString("Eraseing rewriteable cartridge, please wait."));
        QVERIFY(matches("Eraseing finished, time : [12]S", run.log[1]));
        QCOMPARE(run.log[2], QString("Start flashing,please wait"));
        QVERIFY(matches("Flashing finished, time : \\d+S", run.log[3]));
        QCOMPARE(run.log[4], QString("Start checking,please wait"));
        QCOMPARE(run.log[5],
                 QString("Verified: the cartridge matches the image, %1 blocks.").arg(blocks));
        QCOMPARE(run.log[6], skipped_line(1, blocks));
        QCOMPARE(worker.outcome().blank_blocks_skipped, 1);
        // Every block but the blank one is sent.
        const std::vector<TraceEntry> programmed = rig.commands(uint8_t(opcode));
        QCOMPARE(programming_commands(rig), blocks - 1);
        QCOMPARE(int(programmed.size()), blocks - 1);
        for (const TraceEntry &e : programmed)
            QCOMPARE(int(e.chunk_lengths.size()), chunks);
        const ReaderCounters counters = rig.reader->counters();
        QCOMPARE(counters.rejected_sectors, 0);
        QCOMPARE(counters.refused_programming, 0);
        QCOMPARE(counters.non_blank_marked_chunks, 0);
        QCOMPARE(counters.unmarked_blank_chunks, 0);
        // Detection at 255, erase at 0, then the image's banks to program
        // (but the blank block's) and all of them again to check.
        std::vector<uint32_t> banks{255, 0};
        for (int pass = 0; pass < 2; ++pass)
            for (int b = 256 - blocks; b < 256; ++b)
                if (pass == 1 || b != 256 - blocks + 1)
                    banks.push_back(uint32_t(b));
        QVERIFY(rig.io_writes(kRomBank) == banks);
        // Erase progress rises in milliseconds of 80000.
        int last = -1;
        for (const auto &p : run.progress) {
            if (p.second != kEraseLimit)
                continue;
            QVERIFY(p.first >= last && p.first < kEraseLimit);
            last = p.first;
        }
        QVERIFY(last > 0);

        // What was programmed dumps back equal to the file.
        ReadROMThread dump(rig.setup());
        OperationRequest dump_request;
        dump_request.file = dir.filePath("back.ws");
        dump_request.rom_size = imageSize;
        QCOMPARE(run_worker(dump, dump_request).result(), 1);
        QVERIFY(read_file(dump_request.file) == image);
    }

    // An image padded with 0xFF: after the chip erase only its blocks of
    // data are sent (no bank select, no programming command for a blank
    // one) and counted by the progress; the verify reads every block, so
    // a byte that the erase did not reach fails its blank block.
    void flash_padded_image_data()
    {
        QTest::addColumn<QVector<int>>("data"); // the blocks of 16 that hold data
        QTest::addColumn<int>("unerased");      // a block the erase leaves a 0x00 in; -1: none
        QTest::newRow("data in blocks 3 and 15") << QVector<int>{3, 15} << -1;
        QTest::newRow("all blank") << QVector<int>{} << -1;
        QTest::newRow("chip not fully erased under a blank block") << QVector<int>{3, 15} << 5;
    }
    void flash_padded_image()
    {
        QFETCH(QVector<int>, data);
        QFETCH(int, unerased);
        constexpr int kBlocks = 16;
        constexpr int kFirstBank = 256 - kBlocks;
        constexpr int kUnerasedAt = 0x777;
        ReaderOptions options = flash_cart();
        options.cartridge.rom = random_bytes(kBlocks * kBlock, 3); // the game on it before
        if (unerased >= 0)
            options.faults.unerased_rom_byte =
                int64_t(kFirstBank + unerased) * kBlock + kUnerasedAt;
        ReaderRig rig(options);
        Bytes image(size_t(kBlocks * kBlock), 0xFF);
        const Bytes game = random_bytes(kBlocks * kBlock, 22);
        for (int b : data)
            std::copy_n(game.begin() + b * kBlock, kBlock, image.begin() + b * kBlock);
        QTemporaryDir dir;
        WriteFlashThread worker(rig.setup());
        WriteRequest input(dir, "padded.ws", image);
        QVERIFY(input.written());
        const OperationRequest request = input.stable(true).verify();

        const RunReport run = run_worker(worker, request);

        // The ROM bank selects and programming commands in the order sent:
        // detection, erase, a select and a command for each block of data,
        // then a select of every block to check it.
        QStringList sent, expected{"B255", "B0"};
        for (const TraceEntry &e : rig.reader->trace()) {
            if (e.opcode == kOpIoWrite && e.address == kRomBank)
                sent << QString("B%1").arg(e.value);
            else if (e.opcode == kOpProgramStable)
                sent << "P";
        }
        for (int b : data)
            expected << QString("B%1").arg(kFirstBank + b) << "P";
        for (int b = 0; b < kBlocks; ++b)
            expected << QString("B%1").arg(kFirstBank + b);
        QCOMPARE(sent, expected);
        QCOMPARE(worker.outcome().blank_blocks_skipped, kBlocks - data.size());
        // Programming progress: each block sent, out of the blocks sent.
        const int to_send = data.size() * kBlock;
        QVector<QPair<int, int>> programming;
        for (const auto &p : run.progress) {
            QVERIFY(p.second > 0);
            if (p.second == to_send)
                programming << p;
        }
        QVector<QPair<int, int>> each_block;
        for (int k = 1; k <= data.size(); ++k)
            each_block << qMakePair(k * kBlock, to_send);
        QCOMPARE(programming, each_block);
        // The run's own line comes last, before its ending (and what a
        // failed check leaves on the cartridge).
        const int ending_lines = unerased < 0 ? 0 : 1;
        QCOMPARE(run.log.at(run.log.size() - 1 - ending_lines),
                 skipped_line(kBlocks - data.size(), kBlocks));

        if (unerased < 0) {
            QCOMPARE(run.result(), 1);
            for (int b = 0; b < kBlocks; ++b)
                QVERIFY(rig.reader->cartridge().rom_bank(kFirstBank + b) ==
                        Bytes(image.begin() + b * kBlock, image.begin() + (b + 1) * kBlock));
            return;
        }
        const int64_t byte = int64_t(unerased) * kBlock + kUnerasedAt;
        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log.filter("Check error").size(), 1);
        QVERIFY(run.log.contains("Check error, bolock  :" + QString::number(unerased * kBlock)));
        QVERIFY(run.log.contains(
            QString("First difference at byte: %1 (0x%2)").arg(byte).arg(byte, 0, 16)));
        QCOMPARE(worker.outcome().reason, Reason::VerifyFailed);
        QCOMPARE(worker.outcome().differing_blocks, 1);
        QCOMPARE(worker.outcome().first_difference, byte);
        QCOMPARE(run.log.last(), QString("All 16 blocks of the image are programmed, but the "
                                         "cartridge does not read back as the image. FLASH it "
                                         "again."));
    }

    void flash_time_outs_data()
    {
        QTest::addColumn<bool>("eraseNeverEnds");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("state"); // what the cartridge holds, after the message
        QTest::addColumn<int>("programmed");
        QTest::newRow("erase") << true << "Time out. connection is not good."
                               << "The chip erase did not finish: the cartridge may be blank or "
                                  "partly erased. FLASH it again."
                               << 0;
        // The slow block was programmed all the same.
        QTest::newRow("block write")
            << false << "Time out! Please try stable burn/flash mode!"
            << "1 of 8 blocks of the image are programmed; the rest of the cartridge is blank. "
               "FLASH it again."
            << 1;
    }
    void flash_time_outs()
    {
        QFETCH(bool, eraseNeverEnds);
        QFETCH(QString, message);
        QFETCH(QString, state);
        QFETCH(int, programmed);
        ReaderRig rig(flash_cart());
        ReaderFaults faults;
        faults.erase_never_ends = eraseNeverEnds;
        faults.slow_block_write_us = eraseNeverEnds ? 0 : kSlowBlockWriteUs;
        rig.reader->set_faults(faults);
        QTemporaryDir dir;
        WriteFlashThread worker(rig.setup());
        WriteRequest input(dir, "in.ws", flash_image(524288));
        QVERIFY(input.written());
        const OperationRequest request = input;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log.mid(run.log.size() - 2), (QStringList{message, state}));
        QCOMPARE(programming_commands(rig), programmed);
        if (eraseNeverEnds) {
            // The give-up report is the first at or past the limit.
            const QPair<int, int> gave_up = run.progress[run.progress.size() - 2];
            QCOMPARE(gave_up.second, kEraseLimit);
            QVERIFY(gave_up.first >= kEraseLimit);
            QVERIFY(run.progress[run.progress.size() - 3].first < kEraseLimit);
        }
    }

    // Nothing is erased by a cancel that comes before the erase; the erase
    // cannot be stopped, and a cancel during it programs nothing.
    void flash_cancel_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QStringList>("log");
        const QStringList cancelled{"Cancelled by the user."};
        QTest::newRow("right after the start") << "start" << cancelled;
        QTest::newRow("after chip detection") << "chip detected" << cancelled;
        QTest::newRow("during the erase")
            << "erasing"
            << QStringList{"Eraseing rewriteable cartridge, please wait.",
                           "Eraseing finished, time : 2S", "Cancelled by the user.",
                           "The cartridge was already erased: it is blank now, nothing was "
                           "programmed."};
    }
    void flash_cancel()
    {
        QFETCH(QString, point);
        QFETCH(QStringList, log);
        ReaderRig rig(flash_cart());
        WriteFlashThread worker(rig.setup());
        hook_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader),
                   cancel_at(rig, worker, point));
        QTemporaryDir dir;
        WriteRequest input(dir, "in.ws", flash_image(524288));
        QVERIFY(input.written());
        const OperationRequest request = input;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log, log);
        QCOMPARE(erased(rig), point == "erasing");
        QCOMPARE(programming_commands(rig), 0);
        QCOMPARE(worker.outcome().reason, Reason::Cancelled);
    }

    // A cancel before the first page is written leaves the save memory as
    // it was, whatever the size of the file and whether it is backed up.
    void save_write_cancel_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("ramSize"); // 0: the size is asked of the cartridge
        QTest::addColumn<bool>("backup");
        QTest::newRow("right after the start, 2 pages") << "start" << 131072 << 131072 << false;
        QTest::newRow("right after the start, under a page") << "start" << 32768 << 32768 << false;
        QTest::newRow("right after the start, size unknown") << "start" << 131072 << 0 << false;
        QTest::newRow("during the backup") << "backup" << 131072 << 131072 << true;
        QTest::newRow("during the size probe") << "probe" << 131072 << 0 << false;
    }
    void save_write_cancel()
    {
        QFETCH(QString, point);
        QFETCH(int, fileSize);
        QFETCH(int, ramSize);
        QFETCH(bool, backup);
        QStandardPaths::setTestModeEnabled(true); // backups go to a test folder
        ReaderRig rig(sram_cart(131072));
        // A blank save reads alike everywhere: the size probe has to write.
        const Bytes before(131072, 0xFF);
        rig.reader->cartridge().sram() = before;
        WriteRamThread worker(rig.setup());
        hook_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader),
                   cancel_at(rig, worker, point));
        QTemporaryDir dir;
        WriteRequest input(dir, "in.sav", random_bytes(fileSize, 31));
        QVERIFY(input.written());
        const OperationRequest request = input.ram_size(ramSize).backup(backup);

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log, (QStringList{"Start writing,please wait", "Cancelled by the user."}));
        QVERIFY(rig.reader->cartridge().sram() == before);
        // Nothing but the probe's byte and its undo.
        for (const TraceEntry &e : rig.commands(kOpSaveWrite))
            QCOMPARE(int(e.length), 1);
        QCOMPARE(rig.commands(kOpSaveWrite).empty(), point != "probe");
    }

    void flash_check_error_fails_after_checking_every_block()
    {
        // A 512 KB chip of a kind the program does not know (so the image
        // is not refused) under a 1 MB image: the lower half of the image
        // lands on the same cells as the upper half.
        ReaderOptions options = flash_cart(0x89, 0x7E);
        options.cartridge.flash_size = 524288;
        ReaderRig rig(options);
        QTemporaryDir dir;
        WriteFlashThread worker(rig.setup());
        WriteRequest input(dir, "in.ws", random_bytes(1048576, 9));
        QVERIFY(input.written());
        const OperationRequest request = input.verify();

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        for (int i = 8; i < 16; ++i)
            QVERIFY(run.log.contains("Check error, bolock  :" + QString::number(i * kBlock)));
        QCOMPARE(run.progress[run.progress.size() - 2], qMakePair(1048576, 1048576));
    }

    void flash_refusals_and_failures_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("maskRom");
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<bool>("contacted");
        const QStringList blocks{"Error file size, need 64KB blocks, at most 16MB."};
        QTest::newRow("empty file")
            << 0 << true << false << QStringList{"Error file size."} << false;
        QTest::newRow("under one block") << 30000 << true << false << blocks << false;
        QTest::newRow("not whole blocks") << 600000 << true << false << blocks << false;
        QTest::newRow("over 16 MB") << 16777216 + kBlock << true << false << blocks << false;
        QTest::newRow("file vanished")
            << 524288 << false << false << QStringList{"Can not read file."} << false;
        // What the refusal means for the user: the cartridge is no flash cart.
        QTest::newRow("mask ROM")
            << 524288 << true << true
            << QStringList{"Can not flash rewriteable wsc cartridge.",
                           "No flash chip answered: this cartridge is not rewritable (its ROM is "
                           "a mask ROM). FLASH needs a rewritable cartridge."}
            << true;
    }
    void flash_refusals_and_failures()
    {
        QFETCH(int, fileSize);
        QFETCH(bool, fileExists);
        QFETCH(bool, maskRom);
        QFETCH(QStringList, message);
        QFETCH(bool, contacted);
        ReaderOptions options = flash_cart();
        if (maskRom) {
            options.cartridge.kind = RomKind::MaskRom;
            options.cartridge.rom = random_bytes(524288, 1);
        }
        ReaderRig rig(options);
        QTemporaryDir dir;
        WriteFlashThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("in.ws");
        if (fileExists)
            QVERIFY(write_file(request.file, random_bytes(fileSize, 4)));
        request.file_size = fileSize;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log, message);
        QCOMPARE(run.progress.last(), qMakePair(1, 1));
        QCOMPARE(!rig.reader->trace().empty(), contacted);
        // Nothing erased: no erase command byte went out.
        for (const TraceEntry &e : rig.commands(kOpByteWrite))
            QVERIFY(e.value != 0x10 && e.value != 0x80);
    }

    void flash_reader_unplugged_mid_programming()
    {
        ReaderRig rig(flash_cart());
        QTemporaryDir dir;
        WriteFlashThread worker(rig.setup());
        WriteRequest input(dir, "in.ws", flash_image(524288));
        QVERIFY(input.written());
        const OperationRequest request = input;

        // The blank block is not sent, nor counted.
        const RunReport run = run_worker(worker, request, [&](int ile, int max) {
            if (ile == 2 * kBlock && max == 524288 - kBlock) {
                ReaderFaults faults;
                faults.unplug_after_commands = rig.reader->counters().command_files;
                rig.reader->set_faults(faults);
            }
        });

        // Blocks 0 to 2 hold the image (block 1 blank, as the erase left it).
        QCOMPARE(run.result(), 0);
        QCOMPARE(run.log.mid(run.log.size() - 2),
                 (QStringList{"Device no response.",
                              "3 of 8 blocks of the image are programmed; the rest of the "
                              "cartridge is blank. FLASH it again."}));
        QCOMPARE(programming_commands(rig), 2);
        QCOMPARE(run.log.filter("Flashing finished").size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWriteWorkers)
#include "write_workers_test.moc"
