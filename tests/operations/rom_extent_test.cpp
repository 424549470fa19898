// Where a cartridge's data ends, when a dump takes its size from the
// cartridge: a mask ROM mirrors itself below its size, a flash chip reads
// blank below the image it holds and mirrors itself below its own size, and
// a homebrew header may give less than the image holds. Against the virtual
// reader: the file dumped, both sizes in the outcome, and the banks the
// search read beyond the dump (seen in the bank selects sent).
#include "operations/ReadROMThread.h"
#include "support/worker_run.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kMB = 0x100000;
constexpr int kKB = 1024;

} // namespace

Q_DECLARE_METATYPE(RomKind)

class TestRomExtent : public QObject {
    Q_OBJECT
  private slots:
    void a_dump_sized_by_the_cartridge_misses_nothing_data()
    {
        QTest::addColumn<RomKind>("kind");
        QTest::addColumn<int>("chip");  // flash chip bytes; 0: the whole bank space
        QTest::addColumn<int>("image"); // bytes of data on the cartridge
        QTest::addColumn<int>("code");  // the header's ROM size code
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("searched"); // banks read to find the end
        // A right header costs one bank on a flash cartridge (blank below)
        // and two on a mask ROM (its mirror compared).
        QTest::newRow("mask ROM, header right") << RomKind::MaskRom << 0 << kMB << 3 << kMB << 2;
        QTest::newRow("mask ROM of 3 MB, header right")
            << RomKind::MaskRom << 0 << 3 * kMB << 5 << 3 * kMB << 2;
        QTest::newRow("flash, header right")
            << RomKind::Flash << 0 << 512 * kKB << 2 << 512 * kKB << 1;
        QTest::newRow("flash, 512 KB image, header 256 KB")
            << RomKind::Flash << 0 << 512 * kKB << 1 << 256 * kKB << 3;
        QTest::newRow("flash, 2 MB image, header 256 KB")
            << RomKind::Flash << 0 << 2 * kMB << 1 << 256 * kKB << 5;
        // Past the chip's 8 MB the banks mirror it.
        QTest::newRow("flash chip full, header 1 MB")
            << RomKind::Flash << 8 * kMB << 8 * kMB << 3 << kMB << 5;
    }
    void a_dump_sized_by_the_cartridge_misses_nothing()
    {
        QFETCH(RomKind, kind);
        QFETCH(int, chip);
        QFETCH(int, image);
        QFETCH(int, code);
        QFETCH(int, header);
        QFETCH(int, searched);
        ReaderOptions options;
        options.cartridge.kind = kind;
        options.cartridge.flash_size = uint32_t(chip);
        options.cartridge.rom = rom_with_size_code(image, uint8_t(code), 7);
        ReaderRig rig(options);
        QTemporaryDir dir;
        OperationRequest request;
        request.file = dir.filePath("game.ws");
        request.size_from_header = true;
        ReadROMThread worker(rig.setup());

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 1);
        QVERIFY(read_file(request.file) == options.cartridge.rom);
        QCOMPARE(worker.outcome().header_size, qint64(header));
        QCOMPARE(worker.outcome().data_size, qint64(image));
        const int dumped = image / kBlock;
        // The header's bank, the banks searched, the banks dumped.
        QCOMPARE(int(rig.io_writes(kRomBank).size()), 1 + searched + dumped);
    }
};

QTEST_GUILESS_MAIN(TestRomExtent)
#include "rom_extent_test.moc"
