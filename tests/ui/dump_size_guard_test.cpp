// A dump with a ROM SIZE below what the cartridge's header gives: the panel
// asks before reading; "Use" dumps the whole cartridge, "Keep" dumps as
// asked and the summary calls it incomplete (never a bad read to clean the
// contacts for), Cancel reads nothing more.
#include "checks/hashes.h"
#include "support/console_paragraphs.h"
#include "support/dat_writer.h"
#include "support/reader_rig.h"
#include "support/worker_run.h"
#include "ui/ReaderStatus.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr uint8_t kSize8MB = 0x08;
constexpr int kSmall = 512 * 1024;

// The data folder, with a DAT whose one entry is a 512 KB cartridge: the
// size of a 4 Mb dump.
struct DataFolderWithDat {
    QTemporaryDir home;
    DataFolderWithDat()
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const QString dat =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("dat");
        QDir().mkpath(dat);
        const std::vector<uint8_t> small = sample_rom::generate(2);
        const checks::Digests d = checks::hash_buffer(
            std::string_view(reinterpret_cast<const char *>(small.data()), small.size()));
        QFile file(dat + "/homebrew.dat");
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(
            write_dat(DatForm::Clrmamepro, "Homebrew", "1",
                      {{"Small", "Small.ws", d.size, d.crc32, "", checks::to_hex(d.sha1), ""}})));
    }
    ~DataFolderWithDat() { qunsetenv("XDG_DATA_HOME"); }
};

QString summary(TabWSC &tab)
{
    return tab.findChild<QLabel *>("runSummary")->toolTip();
}

} // namespace

class TestDumpSizeGuard : public QObject {
    Q_OBJECT
  private slots:
    void rom_size_below_the_header_is_asked_about_data()
    {
        QTest::addColumn<int>("answer"); // Use, Keep, Cancel
        QTest::addColumn<int>("dumped"); // bytes in the file; -1: no file
        QTest::newRow("Use 64 Mb") << 0 << 8 * 1024 * 1024;
        QTest::newRow("Keep 4 Mb") << 1 << kSmall;
        QTest::newRow("Cancel") << 2 << -1;
    }
    void rom_size_below_the_header_is_asked_about()
    {
        QFETCH(int, answer);
        QFETCH(int, dumped);
        DataFolderWithDat data;
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(kSize8MB);
        ReaderRig rig(options);
        QTemporaryDir dir;
        const QString file = dir.filePath("game.ws");
        TabWSC tab(rig.setup()); // ROM SIZE 4 Mb, the default

        set_next_file_name(file);
        set_next_choice(answer);
        tab.push_read_rom();
        QTRY_VERIFY(!tab.busy() && tab.findChild<QPushButton *>("dumpButton")->isEnabled());

        const QStringList console = paragraphs(tab);
        if (dumped < 0) {
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY(!console.join('\n').contains("Reading data from ROM"));
            QVERIFY(rig.commands(kOpReadBlock).empty());
            // No longer "running".
            QCOMPARE(summary(tab), QString("Dump: cancelled"));
            return;
        }
        QVERIFY2(console.contains(">Success!"), qPrintable(console.join('\n')));
        const Bytes image = read_file(file);
        QCOMPARE(int(image.size()), dumped);
        QVERIFY(std::equal(image.begin(), image.end(),
                           options.cartridge.rom.end() - std::ptrdiff_t(image.size())));
        QVERIFY(!console.join('\n').contains("clean the contacts"));
        if (answer == 0) {
            QVERIFY2(summary(tab).startsWith("Dump: success"), qPrintable(summary(tab)));
        } else {
            QVERIFY(console.join('\n').contains("Incomplete dump: the header gives 8 MB."));
            QCOMPARE(summary(tab),
                     QString("Dump: completed — incomplete: the cartridge holds 8 MB"));
        }
    }

    // A homebrew header that gives less than the cartridge holds (the 256 KB
    // code in a 2 MB image on a rewritable cartridge): asked as well, since
    // ROM SIZE 4 Mb would leave most of the game out.
    void data_past_the_header_is_asked_about_data()
    {
        QTest::addColumn<int>("answer"); // Use, Keep
        QTest::addColumn<int>("dumped");
        QTest::newRow("Use 16 Mb") << 0 << 2 * 1024 * 1024;
        QTest::newRow("Keep 4 Mb") << 1 << kSmall;
    }
    void data_past_the_header_is_asked_about()
    {
        QFETCH(int, answer);
        QFETCH(int, dumped);
        ReaderOptions options;
        options.cartridge.rom = rom_with_size_code(2 * 1024 * 1024, 0x01, 5);
        ReaderRig rig(options);
        QTemporaryDir dir;
        const QString file = dir.filePath("homebrew.ws");
        TabWSC tab(rig.setup());

        set_next_file_name(file);
        set_next_choice(answer);
        tab.push_read_rom();
        QTRY_VERIFY(!tab.busy() && tab.findChild<QPushButton *>("dumpButton")->isEnabled());

        QVERIFY2(paragraphs(tab).contains(">Success!"), qPrintable(paragraphs(tab).join('\n')));
        const Bytes image = read_file(file);
        QCOMPARE(int(image.size()), dumped);
        QVERIFY(std::equal(image.begin(), image.end(),
                           options.cartridge.rom.end() - std::ptrdiff_t(image.size())));
    }

    // The header, the question and the dump are one run: the reader is
    // looked for and initialised once.
    void one_discovery_and_one_init_per_dump()
    {
        DataFolderWithDat data;
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(kSize8MB);
        ReaderRig rig(options);
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        auto *status = tab.findChild<ReaderStatus *>("readerStatus");
        // The status line's own look at the reader, then no more of them.
        QTRY_VERIFY(status->text().contains("(firmware)"));
        status->look_every(3600 * 1000);
        const int looks_before = rig.volume->identification_reads();

        set_next_file_name(dir.filePath("game.ws"));
        set_next_choice(0); // Use 64 Mb
        tab.push_read_rom();
        QTRY_VERIFY(paragraphs(tab).contains(">Success!"));

        QCOMPARE(rig.volume->identification_reads() - looks_before, 1);
        QCOMPARE(int(rig.commands(kOpInit).size()), 1);
        QCOMPARE(QFileInfo(dir.filePath("game.ws")).size(), qint64(8 * 1024 * 1024));
    }

    // A header that gives no more than ROM SIZE asks nothing.
    void a_header_within_rom_size_asks_nothing()
    {
        DataFolderWithDat data;
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(2);
        ReaderRig rig(options);
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        set_next_file_name(dir.filePath("small.ws"));
        set_next_choice(2); // would cancel, were it asked
        tab.push_read_rom();
        QTRY_VERIFY(paragraphs(tab).contains(">Success!"));
        QCOMPARE(summary(tab), QString("Dump: success — verified: Small (Homebrew)"));
        // Nothing was asked: the queued answer is still there.
        QCOMPARE(choose(nullptr, {}, {}, {"a"}), 2);
    }
};

QTEST_MAIN(TestDumpSizeGuard)
#include "dump_size_guard_test.moc"
