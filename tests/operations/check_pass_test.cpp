// The check passes of save write and flash programming against a virtual
// reader with one weak cell: wherever the cell sits in the compared range
// (first byte, last byte of a block, the last block, a save smaller than a
// page), the run fails naming the block and the first differing byte.
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "support/worker_run.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The two lines a difference in the block at `block` gives, the file
// offset `byte` first differing.
QStringList difference_lines(int block, int byte)
{
    return {QString("Check error, bolock  :%1").arg(block),
            QString("First difference at byte: %1 (0x%2)").arg(byte).arg(byte, 0, 16)};
}

// The lines from the first "Check error" on.
QStringList check_lines(const RunReport &run)
{
    QStringList lines;
    for (const QString &line : run.log)
        if (!lines.isEmpty() || line.startsWith("Check error"))
            lines << line;
    return lines;
}

} // namespace

class TestCheckPass : public QObject {
    Q_OBJECT
  private slots:
    void save_check_finds_the_weak_byte_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weak"); // offset in the save memory
        QTest::newRow("first byte") << 131072 << 0;
        QTest::newRow("last byte of the first page") << 131072 << 65535;
        QTest::newRow("first byte of the last page") << 131072 << 65536;
        QTest::newRow("last byte of the last page") << 131072 << 131071;
        QTest::newRow("last byte of an 8 KB save") << 8192 << 8191;
    }
    void save_check_finds_the_weak_byte()
    {
        QFETCH(int, size);
        QFETCH(int, weak);
        ReaderOptions options;
        options.cartridge.sram_size = uint32_t(size);
        options.faults.weak_save_byte = weak;
        ReaderRig rig(options);
        QTemporaryDir dir;
        WriteRamThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("in.sav");
        QVERIFY(write_file(request.file, random_bytes(size, 5)));
        request.file_size = size;
        request.ram_size = size;
        request.verify = true;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        // Then what the save memory holds now.
        const QStringList state{
            "The whole save is written, but the save memory does not read back as the file.",
            "No backup of the old save was made."};
        QCOMPARE(check_lines(run), difference_lines(weak / kBlock * kBlock, weak) + state);
    }

    void flash_verify_finds_the_weak_byte_data()
    {
        QTest::addColumn<int>("weak"); // offset in the image file
        QTest::newRow("first byte") << 0;
        QTest::newRow("last byte of the first block") << 65535;
        QTest::newRow("first byte of the last block") << 131072;
        QTest::newRow("last byte of the image") << 196607;
    }
    void flash_verify_finds_the_weak_byte()
    {
        QFETCH(int, weak);
        constexpr int kBlocks = 3;
        ReaderOptions options;
        options.cartridge.kind = RomKind::Flash;
        options.cartridge.erase_time_us = 2'000'000;
        // The image's block i sits in bank 256 - blocks + i.
        options.faults.weak_rom_byte = int64_t(256 - kBlocks) * kBlock + weak;
        ReaderRig rig(options);
        QTemporaryDir dir;
        WriteFlashThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("new.ws");
        QVERIFY(write_file(request.file, random_bytes(kBlocks * kBlock, 8)));
        request.file_size = kBlocks * kBlock;
        request.verify = true;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 0);
        const QStringList state{"All 3 blocks of the image are programmed, but the cartridge "
                                "does not read back as the image. FLASH it again."};
        QCOMPARE(check_lines(run), difference_lines(weak / kBlock * kBlock, weak) + state);
    }
};

QTEST_GUILESS_MAIN(TestCheckPass)
#include "check_pass_test.moc"
