// The reader pulled out at every kind of point of FLASH and Write RAM (the
// chip erase, after block k, between a block's bank select and its write,
// after page k, the save memory's size probe): the words the run ends with
// say what the virtual reader's cartridge really holds then.
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "support/command_hook.h"
#include "support/reader_volume.h"
#include "support/worker_run.h"
#include "virtual-reader/sample_rom.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

// Eight blocks of 64 KB make a 512 KB image, which goes to the last ROM banks, 248 to 255. Four
// save pages make 256 KB. The k in a point name and the counts in the expected words depend on
// both numbers.
constexpr int kBlocks = 8;
constexpr int kPages = 4;

// The reader's drive, where the reply file can lose one read: a contact
// that fails for a moment and comes back.
class LosingVolume : public VirtualVolume {
  public:
    explicit LosingVolume(std::shared_ptr<VirtualVolume> inner) : inner_(std::move(inner)) {}
    void lose_next_read() { lose_ = true; }
    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        return inner_->create_file(name);
    }
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        // The name is tested first, so opening another file does not use up the pending loss. The
        // exchange clears the flag as it reads it: one reply is lost and the next open goes
        // through to the inner drive.
        if (name == "H-DRIVER.DMP" && lose_.exchange(false))
            return nullptr;
        return inner_->open_uncached(name);
    }

  private:
    std::shared_ptr<VirtualVolume> inner_;
    std::atomic<bool> lose_{false};
};

int count(const ReaderRig &rig, uint8_t opcode)
{
    return int(rig.commands(opcode).size());
}

uint32_t last_io(const ReaderRig &rig, uint32_t reg)
{
    const std::vector<uint32_t> values = rig.io_writes(reg);
    // No write to the register yet gives a value that is no bank number, so a comparison with a
    // bank from 248 to 255 fails instead of reading an empty list.
    return values.empty() ? 0xFFFFFFFF : values.back();
}

bool erase_sent(const ReaderRig &rig)
{
    // The value 0x10 is the last cycle of the chip-erase command; the byte writes of chip
    // detection do not count as an erase.
    for (const TraceEntry &e : rig.commands(kOpByteWrite))
        if (e.value == 0x10)
            return true;
    return false;
}

// Once the run has reached `point` (by the commands the reader has been
// sent), pulls the plug: every file call after that fails. "probe-read"
// only loses the next read of a reply. Once: every command's file holds a
// copy of the hook.
std::function<void()> unplug_at(ReaderRig &rig, LosingVolume &volume, const QString &point)
{
    // Shared rather than captured by value, because each copy of the hook must see that another
    // copy has already acted.
    auto done = std::make_shared<bool>(false);
    return [&rig, &volume, point, done] {
        if (*done)
            return;
        const QStringList words = point.split(' ');
        // A point without a number, such as "erase" or "probe", has no second word; value(1) then
        // gives an empty string and k is 0.
        const int k = words.value(1).toInt();
        const int programmed = count(rig, kOpProgramStable);
        const int saved = count(rig, kOpSaveWrite);
        const int save_selects = int(rig.io_writes(kSaveBank).size());
        bool reached = false;
        if (words[0] == "erase")
            reached = erase_sent(rig);
        else if (words[0] == "blocks")
            reached = programmed == k;
        else if (words[0] == "select-block") // block k's bank, before its write
            reached = programmed == k && last_io(rig, kRomBank) == uint32_t(256 - kBlocks + k);
        else if (words[0] == "pages")
            reached = saved == k;
        else if (words[0] == "select-page") // page k, after the backup's pages
            reached = saved == k && save_selects == kPages + k + 1;
        else if (words[0] == "probe" || words[0] == "probe-read")
            reached = saved == 1;
        if (!reached)
            return;
        *done = true;
        // The reader stays plugged in here: only the reply is lost, so the program can still write
        // the old byte back.
        if (words[0] == "probe-read") {
            volume.lose_next_read();
            return;
        }
        ReaderFaults faults;
        // The limit is the number of commands already received, so the very next one finds the
        // reader gone.
        faults.unplug_after_commands = rig.reader->counters().command_files;
        rig.reader->set_faults(faults);
    };
}

// The hook keeps references to rig and to the volume, so this object has to stay in place and
// outlive the run.
struct Unplugged {
    ReaderRig rig;
    std::shared_ptr<LosingVolume> volume;
    explicit Unplugged(ReaderOptions options) : rig(std::move(options))
    {
        volume = std::make_shared<LosingVolume>(std::make_shared<ReaderVolume>(rig.reader));
    }
    void at(const QString &point)
    {
        hook_drive(rig.host, 'E', volume, unplug_at(rig, *volume, point));
    }
};

// The run's lines from its failure line on.
QStringList from(const QStringList &log, const QString &failure)
{
    const int at = int(log.lastIndexOf(failure));
    // Without the failure line the whole log is returned, so the comparison fails and shows
    // everything the run said.
    return at < 0 ? log : QStringList(log.mid(at));
}

Bytes bank(ReaderRig &rig, int number)
{
    return rig.reader->cartridge().rom_bank(number);
}

Bytes block_of(const Bytes &image, int i)
{
    return Bytes(image.begin() + i * kBlock, image.begin() + (i + 1) * kBlock);
}

} // namespace

// Each row arms one unplug point, runs the real worker to its end, then compares two things
// independently: the words in the log and the cells of the virtual cartridge.
class TestUnplugPoints : public QObject {
    Q_OBJECT
  private slots:
    // Test mode sends the backups that Write RAM makes to a test folder instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void flash_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QStringList>("words"); // from the failure line on
        QTest::addColumn<int>("programmed");    // image blocks in place, the rest blank
        const QString blank = "the rest of the cartridge is blank. FLASH it again.";
        QTest::newRow("during the erase")
            << "erase" << false
            << QStringList{"Device no response.",
                           "The chip erase did not finish: the cartridge may be blank or partly "
                           "erased. FLASH it again."}
            << -1;
        // In "blocks k" the number is how many blocks were programmed; in "select-block k" it is a
        // block index from 0, so index 3 is block 4 in the words.
        QTest::newRow("after the first block")
            << "blocks 1" << false
            << QStringList{"Device no response.",
                           "1 of 8 blocks of the image are programmed; " + blank}
            << 1;
        QTest::newRow("after block 5")
            << "blocks 5" << false
            << QStringList{"Device no response.",
                           "5 of 8 blocks of the image are programmed; " + blank}
            << 5;
        QTest::newRow("block 4's bank selected, its write lost")
            << "select-block 3" << false
            << QStringList{"Device no response.", "3 of 8 blocks of the image are programmed "
                                                  "and block 4 perhaps in part; " +
                                                      blank}
            << 3;
        // Verify is on so that commands remain to be sent after the eighth block; the loss then
        // falls in the check and no block is missing.
        QTest::newRow("after the last block, in the check")
            << "blocks 8" << true
            << QStringList{"Device no response.",
                           "All 8 blocks of the image are programmed; the check did not finish."}
            << 8;
    }
    void flash()
    {
        QFETCH(QString, point);
        QFETCH(bool, verify);
        QFETCH(QStringList, words);
        QFETCH(int, programmed);
        ReaderOptions options;
        options.cartridge.rom = random_bytes(kBlocks * kBlock, 40);
        // Short: each poll of the erase status costs real time.
        options.cartridge.erase_time_us = 200'000;
        // Kept to prove afterwards that the old contents are gone from every block, programmed or
        // not.
        const Bytes before = options.cartridge.rom;
        Unplugged reader(options);
        reader.at(point);
        QTemporaryDir dir;
        // Another seed than the old ROM's, so that old and new blocks differ. Random data also
        // leaves no block all 0xFF, which would not be sent and would upset the counts.
        const Bytes image = random_bytes(kBlocks * kBlock, 41);
        WriteRequest input(dir, "in.ws", image);
        QVERIFY(input.written());
        OperationRequest request = input;
        request.verify = verify;
        WriteFlashThread worker(reader.rig.setup());

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        // The comparison runs to the end of the log, so an extra line after the expected words
        // fails too.
        QCOMPARE(from(run.log, words.first()).join('\n'), words.join('\n'));
        ReaderRig &rig = reader.rig;
        if (programmed < 0) {
            // Mid-erase, or blank once it ends: never the image.
            NorFlash *chip = rig.reader->cartridge().flash();
            const std::vector<uint8_t> &cells = chip->array();
            const bool blank =
                std::all_of(cells.begin(), cells.end(), [](uint8_t b) { return b == 0xFF; });
            // Either state agrees with the words "may be blank or partly erased"; which one is
            // found depends on how far the virtual erase has got.
            QVERIFY(chip->erasing() || blank);
            QCOMPARE(count(rig, kOpProgramStable), 0);
            return;
        }
        for (int i = 0; i < kBlocks; ++i) {
            // Image block i lies in bank 248 + i. For "select-block 3", banks 248 to 250 must hold
            // the image and 251 to 255 must be blank, although bank 251 was selected.
            const Bytes now = bank(rig, 256 - kBlocks + i);
            if (i < programmed)
                QVERIFY2(now == block_of(image, i), qPrintable(QString("block %1").arg(i)));
            else
                QVERIFY2(now == Bytes(kBlock, 0xFF), qPrintable(QString("block %1").arg(i)));
            QVERIFY(now != block_of(before, i));
        }
    }

    void write_ram_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("size");      // the save file
        QTest::addColumn<bool>("declared"); // the header names the save size
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("written"); // file pages in place, the rest as before; -1: byte 0
                                          // flipped, the rest as before
        const QString restore = "Restore the old save from the backup @backup with Write RAM.";
        QTest::newRow("after page 1")
            << "pages 1" << kPages * kBlock << true
            << QStringList{"Device no response.",
                           "1 of 4 save pages are written; the rest of the save memory holds the "
                           "old save.",
                           restore}
            << 1;
        QTest::newRow("after page 3")
            << "pages 3" << kPages * kBlock << true
            << QStringList{"Device no response.",
                           "3 of 4 save pages are written; the rest of the save memory holds the "
                           "old save.",
                           restore}
            << 3;
        QTest::newRow("page 3 selected, its write lost")
            << "select-page 2" << kPages * kBlock << true
            << QStringList{"Device no response.",
                           "2 of 4 save pages are written and page 3 perhaps in part; the rest "
                           "of the save memory holds the old save.",
                           restore}
            << 2;
        // The file is smaller than a page, so the words count no pages. The write never arrived,
        // hence 0 pages in place and an unchanged save.
        QTest::newRow("a save under a page, its write lost")
            << "select-page 0" << 8192 << true
            << QStringList{"Device no response.", "The save may be partly written.", restore} << 0;
        QTest::newRow("in the size probe, its byte not put back")
            << "probe" << kPages * kBlock << false
            << QStringList{"Device no response.",
                           "The save memory's first byte was changed to find its size and could "
                           "not be put back (it held 0x@byte).",
                           restore}
            << -1;
        QTest::newRow("in the size probe, its byte put back")
            << "probe-read" << kPages * kBlock << false
            << QStringList{"Device no response.",
                           "The save memory's first byte, changed for a moment to find its size, "
                           "was put back: the save is as it was."}
            << 0;
    }
    void write_ram()
    {
        QFETCH(QString, point);
        QFETCH(int, size);
        QFETCH(bool, declared);
        QFETCH(QStringList, words);
        QFETCH(int, written);
        ReaderOptions options;
        // 2 Mbit of SRAM, declared by the header or not.
        options.cartridge.rom = sample_rom::generate(0x02, declared ? 0x04 : 0x00);
        options.cartridge.sram_size = kPages * kBlock;
        Unplugged reader(options);
        // A save whose byte at 128 KB reads like the one at 0: the probe has
        // to write to tell whether the memory repeats there.
        Bytes before = random_bytes(kPages * kBlock, 42);
        // The same value appears as "5a" where the @byte placeholder is replaced below; change
        // both together.
        before[0] = before[131072] = 0x5A;
        reader.rig.reader->cartridge().sram() = before;
        reader.at(point);
        QTemporaryDir dir;
        const Bytes save = random_bytes(size, 43);
        WriteRequest input(dir, "in.sav", save);
        QVERIFY(input.written());
        const OperationRequest request = input.backup(true);
        WriteRamThread worker(reader.rig.setup());

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        const QString backup = QDir::toNativeSeparators(worker.outcome().writes.backup);
        QVERIFY(!backup.isEmpty());
        words.replaceInStrings("@backup", backup);
        words.replaceInStrings("@byte", "5a");
        QCOMPARE(from(run.log, words.first()).join('\n'), words.join('\n'));
        // The backup must hold the old save whole, with the original first byte even when the
        // probe left it changed on the cartridge.
        QVERIFY(read_file(backup) == before);
        const Bytes &now = reader.rig.reader->cartridge().sram();
        Bytes expected = before;
        if (written < 0)
            expected[0] = uint8_t(before[0] ^ 0xFF);
        const int page = std::min(size, kBlock);
        for (int i = 0; i < written; ++i)
            std::copy_n(save.begin() + i * page, page, expected.begin() + i * page);
        QVERIFY(now == expected);
    }
};

QTEST_GUILESS_MAIN(TestUnplugPoints)
#include "unplug_points_test.moc"
