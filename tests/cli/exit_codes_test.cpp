// deroruv-cli's exit code and JSON result word for every way a run can end,
// taken from the run's outcome alone: its result and reason, and for a run
// that did all its work, what the checks found in its data (real scans of
// sample images against real DAT entries).
#include "cli/exit_codes.h"
#include "cli/image_check.h"
#include "cli/run_follower.h"
#include "virtual-reader/sample_rom.h"

#include <QtTest>

Q_DECLARE_METATYPE(Outcome::Result)
Q_DECLARE_METATYPE(Reason)

namespace {

constexpr uint8_t k4Mb = 2;  // sample_rom size codes
constexpr uint8_t k64Mb = 8; // 8 MB
constexpr int k4MbBytes = 0x80000;

QByteArray sample(uint8_t size_code)
{
    const std::vector<uint8_t> rom = sample_rom::generate(size_code);
    return QByteArray(reinterpret_cast<const char *>(rom.data()), int(rom.size()));
}

// A byte of the game's data changed: the header's checksum no longer sums.
QByteArray misread(QByteArray image)
{
    image[1000] = char(~image[1000]);
    return image;
}

checks::ScanResult scan_of(const QByteArray &image)
{
    checks::ImageScanner scanner;
    scanner.add(reinterpret_cast<const uint8_t *>(image.constData()), size_t(image.size()));
    return scanner.finish(checks::kSmallestRomImage);
}

// A DAT with one entry, for `image`.
checks::Dat dat_of(const QByteArray &image)
{
    const checks::Digests d =
        checks::hash_buffer(std::string_view(image.constData(), size_t(image.size())));
    checks::Dat dat;
    dat.name = "Test DAT";
    dat.entries.push_back({"Entry", "entry.ws", d.size, d.crc32, "", checks::to_hex(d.sha1), ""});
    return dat;
}

} // namespace

class TestExitCodes : public QObject {
    Q_OBJECT
  private slots:
    void each_outcome_has_its_code_data()
    {
        QTest::addColumn<Outcome::Result>("result");
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<bool>("past_memory");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        using R = Outcome::Result;
        QTest::newRow("success") << R::Success << Reason::None << false << 0 << "success";
        QTest::newRow("save past its memory, as asked")
            << R::Success << Reason::None << true << 4 << "suspect";
        QTest::newRow("cancelled")
            << R::Cancelled << Reason::Cancelled << false << 1 << "cancelled";
        QTest::newRow("no reader") << R::Failure << Reason::NoReader << false << 3 << "no-reader";
        QTest::newRow("reader in its bootloader")
            << R::Failure << Reason::InBootloader << false << 3 << "no-reader";
        QTest::newRow("reader in use")
            << R::Failure << Reason::ReaderInUse << false << 1 << "failure";
        QTest::newRow("not answering")
            << R::Failure << Reason::NotAnswering << false << 1 << "failure";
        QTest::newRow("no response") << R::Failure << Reason::NoResponse << false << 1 << "failure";
        QTest::newRow("init failed") << R::Failure << Reason::InitFailed << false << 1 << "failure";
        QTest::newRow("input file") << R::Failure << Reason::InputFile << false << 1 << "failure";
        QTest::newRow("output file") << R::Failure << Reason::OutputFile << false << 1 << "failure";
        QTest::newRow("cartridge") << R::Failure << Reason::Cartridge << false << 1 << "failure";
        QTest::newRow("timeout") << R::Failure << Reason::Timeout << false << 1 << "failure";
        QTest::newRow("verify failed")
            << R::Failure << Reason::VerifyFailed << false << 1 << "failure";
        QTest::newRow("unsupported")
            << R::Failure << Reason::Unsupported << false << 1 << "failure";
        QTest::newRow("update failed")
            << R::Failure << Reason::UpdateFailed << false << 1 << "failure";
    }
    void each_outcome_has_its_code()
    {
        QFETCH(Outcome::Result, result);
        QFETCH(Reason, reason);
        QFETCH(bool, past_memory);
        QFETCH(int, code);
        QFETCH(QString, word);
        Outcome outcome;
        outcome.result = result;
        outcome.reason = reason;
        outcome.wrote_past_memory = past_memory;
        QCOMPARE(exit_code(ending_of(outcome)), code);
        QCOMPARE(QString(result_word(ending_of(outcome))), word);
    }

    // A good image whose report (or cartridge-sized copy) could not be
    // written: the run did not do all it was asked, and never says success.
    void a_file_not_written_beside_the_image_data()
    {
        QTest::addColumn<bool>("past_memory");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        QTest::newRow("good data") << false << 1 << "failure";
        // Doubtful data is the first thing to say.
        QTest::newRow("suspect data") << true << 4 << "suspect";
    }
    void a_file_not_written_beside_the_image()
    {
        QFETCH(bool, past_memory);
        QFETCH(int, code);
        QFETCH(QString, word);
        Outcome outcome;
        outcome.result = Outcome::Result::Success;
        outcome.wrote_past_memory = past_memory;
        outcome.not_written << "dump.ws.report.txt";
        QCOMPARE(exit_code(ending_of(outcome)), code);
        QCOMPARE(QString(result_word(ending_of(outcome))), word);
    }

    // A dump that did all its work: 0 unless something contradicts the image.
    void a_dump_is_judged_by_its_data_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QByteArray>("known"); // the DAT's one entry; empty: no DAT
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("doubt");
        const QByteArray good = sample(k4Mb);
        const QByteArray other = sample(k64Mb);
        QTest::newRow("verified") << good << good << 0 << "none";
        QTest::newRow("no DAT") << good << QByteArray() << 0 << "none";
        QTest::newRow("good, in no DAT") << good << other << 0 << "none";
        QTest::newRow("verified despite its checksum")
            << misread(good) << misread(good) << 0 << "none";
        QTest::newRow("checksum mismatch, in no DAT")
            << misread(good) << other << 4 << "checksum-mismatch";
        QTest::newRow("close to a DAT entry") << misread(good) << good << 4 << "close-to-dat-entry";
        // What --size 4M reads of an 8 MB cartridge: its last 512 KB, header
        // included; the same-size DAT entry is no reason to blame the contacts.
        QTest::newRow("shorter than its header")
            << other.right(k4MbBytes) << good << 4 << "incomplete";
        // No cartridge, or one the reader does not reach: never a good dump.
        QTest::newRow("blank, all 0x00") << QByteArray(k4MbBytes, '\0') << good << 4 << "blank-rom";
        QTest::newRow("blank, all 0xFF")
            << QByteArray(k4MbBytes, char(0xFF)) << good << 4 << "blank-rom";
    }
    void a_dump_is_judged_by_its_data()
    {
        QFETCH(QByteArray, image);
        QFETCH(QByteArray, known);
        QFETCH(int, code);
        QFETCH(QString, doubt);
        checks::DatSet dats;
        if (!known.isEmpty())
            dats.add(dat_of(known));
        const Outcome outcome = file_check_outcome(scan_of(image), dats, image.size());
        QCOMPARE(QString(doubt_keyword(doubt_about(outcome))), doubt);
        QCOMPARE(exit_code(ending_of(outcome)), code);
        QCOMPARE(QString(result_word(ending_of(outcome))), code ? "suspect" : "success");
    }
};

QTEST_GUILESS_MAIN(TestExitCodes)
#include "exit_codes_test.moc"
