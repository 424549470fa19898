// What a dump and a save read say about the image they wrote, run against
// the virtual reader: the header check, the digests, a verdict against a DAT
// made here, the cartridge-sized copy of a small cartridge, and the report
// files beside the image.
#include "operations/DumpCheck.h"
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "support/dat_writer.h"
#include "support/worker_run.h"
#include "virtual-reader/sample_rom.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A mask ROM cartridge: a ROM smaller than the banks read shows again in
// every block of its size, as real cartridges do.
ReaderOptions mask_rom(const Bytes &rom)
{
    // Cartridge size and dump size are chosen apart: the callers pass a ROM of 64 KB to 2 MB here
    // and give the size to read to RomDump, so the two may differ either way.
    ReaderOptions options;
    options.cartridge.rom = rom;
    options.cartridge.kind = RomKind::MaskRom;
    return options;
}

// A DAT with `others` made-up entries and one for `image`.
checks::DatSet dat_listing(const Bytes &image, const QString &game, DatForm form, int others = 50,
                           const std::string &version = "1")
{
    // The entry's size and digests are taken over the whole of `image`, so a dump matches it only
    // if every byte and the length agree.
    const checks::Digests d = checks::hash_buffer(
        std::string_view(reinterpret_cast<const char *>(image.data()), image.size()));
    // The made-up entries come first, so the entry for `image` is the last one: with the default
    // of 50 it is number 51.
    std::vector<checks::DatEntry> entries = numbered_entries(size_t(others));
    entries.push_back({game.toStdString(), game.toStdString() + ".ws", d.size, d.crc32,
                       checks::to_hex(d.md5), checks::to_hex(d.sha1), checks::to_hex(d.sha256)});
    checks::Dat dat;
    checks::DatError error;
    // The entries go out as DAT text in `form` and come back through the parser, so the rows for
    // both forms exercise their own parsing. A refused DAT ends the program with qFatal, since
    // QVERIFY returns without a value and can not be used in a function that returns one.
    if (!checks::parse_dat(write_dat(form, "Test DAT", version, entries), dat, error))
        qFatal("test DAT refused: %s", error.message.c_str());
    checks::DatSet set;
    set.add(std::move(dat));
    return set;
}

// The lines a run wrote after its own "... finished" line.
QStringList check_lines(const RunReport &run)
{
    // The first matching line counts, and everything after it is returned. A run that never wrote
    // such a line gives an empty list, on which the callers' contains() checks fail.
    for (int i = 0; i < run.log.size(); ++i)
        if (run.log[i].contains("finished, time"))
            return run.log.mid(i + 1);
    return {};
}

// A file that can not be opened gives an empty string, so a missing report shows up as a failed
// contains() in the test.
QString read_text(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A dump of the cartridge `options` at `rom_size` into dump.ws of a folder
// of its own; the checks are set on `request` before run().
struct RomDump {
    // Members are built in this order and destroyed in reverse. The worker is constructed from
    // rig.setup(), so `rig` has to stand before it, and the worker is gone before the folder and
    // the reader are.
    ReaderRig rig;
    QTemporaryDir dir;
    ReadROMThread worker;
    OperationRequest request;
    RomDump(const ReaderOptions &options, int rom_size) : rig(options), worker(rig.setup())
    {
        request.file = dir.filePath("dump.ws");
        request.rom_size = rom_size;
    }
    // The request holds only a pointer to the DAT set. The tests therefore declare their DatSet
    // before the RomDump, which keeps it alive for the run and until the worker is destroyed.
    RunReport run() { return run_worker(worker, request); }
};

} // namespace

// QTest::addColumn and QFETCH need these types registered as metatypes. The macro has to stand at
// global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(DatForm)
Q_DECLARE_METATYPE(Bytes)

class TestDumpChecks : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls the function with the _data suffix first and then runs the test of the same
    // name once for each row.
    void dump_is_verified_against_a_dat_data()
    {
        QTest::addColumn<DatForm>("form");
        QTest::newRow("clrmamepro") << DatForm::Clrmamepro;
        QTest::newRow("Logiqx XML") << DatForm::Logiqx;
    }
    void dump_is_verified_against_a_dat()
    {
        QFETCH(DatForm, form);
        // Size code 2 gives 512 KB, exactly the 524288 bytes read below, so the data fills the
        // dump once and the checksum line speaks of the whole image.
        const Bytes rom = sample_rom::generate(2); // 4 Mb
        const checks::DatSet dats = dat_listing(rom, "Sample (World)", form);
        RomDump dump(mask_rom(rom), 524288);
        dump.request.checks.dats = &dats;
        // The set is handed over already parsed; this folder is expected again as text in the
        // report's "Folder:" line.
        dump.request.checks.dat_folder = "/data/dat";

        const RunReport run = dump.run();

        QCOMPARE(run.result(), 1);
        QVERIFY(read_file(dump.request.file) == rom);
        const checks::Digests d = checks::hash_buffer(
            std::string_view(reinterpret_cast<const char *>(rom.data()), rom.size()));
        const QStringList lines = check_lines(run);
        // The stored checksum is the last two bytes of the image, low byte first: 0xAB then 0x00
        // at the end give 0x00AB. The number is padded to four digits; toUpper() also turns the
        // prefix into 0X, which replace() sets back. No hex digit is an X, so only the prefix is
        // touched.
        const QString sum =
            QString("0x%1")
                .arg(rom[rom.size() - 1] << 8 | rom[rom.size() - 2], 4, 16, QChar('0'))
                .toUpper()
                .replace("0X", "0x");
        // contains() on a string list compares whole lines, so wording, spacing and case must all
        // agree. On failure the message shows the expected line followed by all lines of the
        // check.
        for (const QString &expected :
             {QString("Header: publisher 0x00, game 0x42, version 0x00, colour"),
              QString("ROM code 0x02 (512 KB), save code 0x02 (SRAM 32 KB), mapper 0x00 (2001)"),
              QString("Flags 0x04: horizontal, 16-bit ROM bus, no ROM wait state"),
              QString("Start-up: far jump to F000:0000, maintenance 0x00"),
              "Checksum " + sum + ": match over the whole image",
              "CRC32: " + QString::fromStdString(checks::crc_hex(d.crc32)),
              "SHA-256: " + QString::fromStdString(checks::to_hex(d.sha256)),
              QString("Verified: Sample (World) (Test DAT, version 1)"),
              "Report: " + dump.request.file + ".report.txt"})
            QVERIFY2(lines.contains(expected), qPrintable(expected + "\n" + lines.join('\n')));

        // The report is one string, so contains() looks for a part of the text here, not for a
        // whole line. Its name is the full image name with a suffix added: dump.ws.report.txt.
        const QString report = read_text(dump.request.file + ".report.txt");
        QVERIFY(report.contains("Reader:   WSC_PCB02_FW301"));
        QVERIFY(report.contains("Setting:  ROM SIZE = 4 Mb"));
        QVERIFY(report.contains("Result: verified: \"Sample (World)\""));
        QVERIFY(report.contains("Folder: /data/dat"));
        QVERIFY(read_text(dump.request.file + ".report.json").contains("\"result\": \"verified\""));
    }

    void small_cartridge_gets_a_cartridge_sized_copy_data()
    {
        // `sizeCode` goes to the sample generator: 0 gives 128 KB, 1 gives 256 KB, 2 gives 512 KB.
        // `romSize` is the number of bytes read, larger than the ROM in each row, and `copyName`
        // carries the ROM's size.
        QTest::addColumn<int>("sizeCode");
        QTest::addColumn<int>("romSize");
        QTest::addColumn<QString>("copyName");
        QTest::newRow("1 Mb in 4 Mb") << 0 << 524288 << "dump (128 KB).ws";
        QTest::newRow("2 Mb in 4 Mb") << 1 << 524288 << "dump (256 KB).ws";
        QTest::newRow("4 Mb in 16 Mb") << 2 << 2097152 << "dump (512 KB).ws";
    }
    void small_cartridge_gets_a_cartridge_sized_copy()
    {
        QFETCH(int, sizeCode);
        QFETCH(int, romSize);
        QFETCH(QString, copyName);
        const Bytes rom = sample_rom::generate(uint8_t(sizeCode));
        const checks::DatSet dats = dat_listing(rom, "Small", DatForm::Logiqx);
        RomDump dump(mask_rom(rom), romSize);
        dump.request.checks.dats = &dats;

        const RunReport run = dump.run();

        QCOMPARE(run.result(), 1);
        // The chosen size is what the user asked for; the copy beside it is
        // the cartridge's image that its DAT entry lists.
        QCOMPARE(read_file(dump.request.file).size(), size_t(romSize));
        QVERIFY(read_file(dump.dir.filePath(copyName)) == rom);
        const QStringList lines = check_lines(run);
        const QString size = QString::number(rom.size() / 1024) + " KB";
        // For the first row 524288 / 131072 = 4 times, for the second 524288 / 262144 = 2, for the
        // third 2097152 / 524288 = 4.
        const QString times = QString::number(romSize / int(rom.size()));
        QVERIFY2(lines.contains("The data repeats a " + size + " image " + times +
                                " times: the cartridge holds " + size + "."),
                 qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("Cartridge-sized copy: " + dump.dir.filePath(copyName)));
        QVERIFY(lines.contains("Verified: Small (Test DAT, version 1)"));
    }

    // The smallest game, one bank, read at 8 Mb from a mask ROM that shows
    // it in every bank: the header's sum and the DAT both hold for the one
    // bank, and the copy beside the dump is that bank.
    void small_game_mirrored_matches_its_dat_entry()
    {
        const Bytes game = sample_rom::generate_banks(1, 0x00);
        const checks::DatSet dats = dat_listing(game, "One Bank", DatForm::Logiqx, 0);
        // 1048576 / 65536 = 16, the repeat count expected below. The DAT was made with no other
        // entries, so it lists this one bank only.
        RomDump dump(mask_rom(game), 1048576);
        dump.request.checks.dats = &dats;

        const RunReport run = dump.run();

        QCOMPARE(run.result(), 1);
        QCOMPARE(read_file(dump.request.file).size(), size_t(1048576));
        QVERIFY(read_file(dump.dir.filePath("dump (64 KB).ws")) == game);
        const QStringList lines = check_lines(run);
        for (const QString &expected :
             {QString("The data repeats a 64 KB image 16 times: the cartridge holds 64 KB."),
              QString("Verified: One Bank (Test DAT, version 1)"),
              "Cartridge-sized copy: " + dump.dir.filePath("dump (64 KB).ws")})
            QVERIFY2(lines.contains(expected), qPrintable(expected + "\n" + lines.join('\n')));
        // The checksum's value is left open and only its form is matched. The anchors tie the
        // pattern to the whole line, and the count of 1 also rules out a second checksum line.
        QVERIFY2(lines.filter(QRegularExpression("^Checksum 0x[0-9A-F]{4}: match over the repeated "
                                                 "64 KB image$"))
                         .size() == 1,
                 qPrintable(lines.join('\n')));
        QVERIFY(lines.filter("Incomplete").isEmpty());
        // Apart from the log, the worker's outcome is asked as well: a dump larger than the game,
        // but made of clean repeats, must raise no doubt.
        QCOMPARE(doubt_about(dump.worker.outcome()), Doubt::None);
    }

    // A 64 KB game copied twice into the 128 KB its DAT lists: the data
    // repeats 64 KB, and the copy beside the dump is the listed image.
    void copy_beside_the_dump_has_the_size_its_dat_lists()
    {
        Bytes doubled = sample_rom::generate_banks(1, 0x00);
        doubled.insert(doubled.end(), doubled.begin(), doubled.end());
        const checks::DatSet dats = dat_listing(doubled, "Doubled", DatForm::Clrmamepro);
        // The 524288 bytes read hold the 64 KB half 8 times and the listed 128 KB image 4 times.
        // Repetition alone would point to 64 KB; the DAT entry decides for 128 KB.
        RomDump dump(mask_rom(doubled), 524288);
        dump.request.checks.dats = &dats;

        const RunReport run = dump.run();

        QCOMPARE(run.result(), 1);
        const QStringList lines = check_lines(run);
        QVERIFY2(lines.contains("Verified: Doubled (Test DAT, version 1)"),
                 qPrintable(lines.join('\n')));
        QVERIFY(read_file(dump.dir.filePath("dump (128 KB).ws")) == doubled);
        // The listed size replaces the smaller one: there must not be a second copy of 64 KB
        // beside the 128 KB one.
        QVERIFY(!QFile::exists(dump.dir.filePath("dump (64 KB).ws")));
    }

    void dump_below_the_header_size_says_which_size_to_choose()
    {
        // Size code 4 gives 2 MB, of which only the 524288 bytes asked for are read, a quarter.
        const Bytes rom = sample_rom::generate(4); // 16 Mb
        RomDump dump(mask_rom(rom), 524288);

        const RunReport run = dump.run();

        // A dump that is too short still counts as a successful run; the shortfall is told in the
        // check lines only.
        QCOMPARE(run.result(), 1);
        const QStringList lines = check_lines(run);
        QVERIFY2(lines.contains("Incomplete dump: the header gives 2 MB. Choose ROM SIZE 16 Mb "
                                "or more."),
                 qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("No DAT loaded."));
    }

    void misread_byte_is_close_to_the_entry()
    {
        const Bytes good = sample_rom::generate(2);
        Bytes misread = good;
        // The bit is flipped in the cartridge's own data, so each read returns the same wrong
        // byte. Offset 0x30001 is the second byte of bank 3, away from the header at the end, so
        // the stored checksum stays and the computed one changes.
        misread[0x30001] ^= 0x40; // as if one data line lost contact once
        // The only entry of this size: the verdict names it.
        const checks::DatSet dats = dat_listing(good, "Sample", DatForm::Clrmamepro, 2);
        RomDump dump(mask_rom(misread), 524288);
        dump.request.checks.dats = &dats;

        const RunReport run = dump.run();

        const QStringList lines = check_lines(run);
        // The two numbers are the stored and the computed checksum. Their values are not compared
        // here; the line must appear exactly once and end in MISMATCH.
        QVERIFY2(lines.filter(QRegularExpression("^Checksum 0x[0-9A-F]{4}, computed "
                                                 "0x[0-9A-F]{4}: MISMATCH$"))
                         .size() == 1,
                 qPrintable(lines.join('\n')));
        QVERIFY(
            lines.contains("Close to Sample but different: clean the contacts and dump again."));
    }

    void read_twice_keeps_the_value_read_most_often_data()
    {
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("flaky"); // file offset of a byte behind a dirty contact, or -1
        QTest::addColumn<QString>("line");
        QTest::newRow("steady cartridge, read twice")
            << true << -1 << "Read twice: every block read the same both times.";
        QTest::newRow("dirty contact, read once") << false << 0x3ABCD << QString();
        QTest::newRow("dirty contact, read twice")
            << true << 0x3ABCD
            << "Read twice: 1 block read differently and was read again; 1 unstable byte, "
               "the file holds the value read most often: 0x03ABCD";
        // Offset 0x7FFFF is 524287, the last byte of the 524288 read, so a comparison that stopped
        // one byte short would miss it. The line gives file offsets padded to six digits.
        QTest::newRow("dirty contact in the last byte, read twice")
            << true << 0x7FFFF
            << "Read twice: 1 block read differently and was read again; 1 unstable byte, "
               "the file holds the value read most often: 0x07FFFF";
    }
    void read_twice_keeps_the_value_read_most_often()
    {
        QFETCH(bool, twice);
        QFETCH(int, flaky);
        QFETCH(QString, line);
        const Bytes rom = sample_rom::generate(2); // 4 Mb: banks 248-255
        ReaderOptions options = mask_rom(rom);
        // The fault takes an address in the 256-bank space, not a file offset. The dump's 8 banks
        // are the top ones, so file offset 0x3ABCD is 248 * 0x10000 + 0x3ABCD = 0xFBABCD, and
        // 0x7FFFF is 0xFFFFFF. For -1 no fault is set.
        if (flaky >= 0)
            options.faults.flaky_rom_byte = int64_t(256 - 8) * 0x10000 + flaky;
        RomDump dump(options, 524288);
        dump.request.checks.read_rom_twice = twice;

        const RunReport run = dump.run();

        QCOMPARE(run.result(), 1);
        Bytes expected = rom;
        // The bad read returns the byte with all bits inverted. With a single read that value ends
        // up in the file; with repeated reads the correct value is in the majority and the file
        // equals the ROM.
        if (!twice && flaky >= 0)
            expected[size_t(flaky)] ^= 0xFF; // one read, and it was the bad one
        QVERIFY(read_file(dump.request.file) == expected);
        const QStringList lines = check_lines(run);
        // value(0) gives an empty string when no line matches, which is what the read-once row
        // expects, so one comparison covers both cases.
        QCOMPARE(lines.filter("Read twice").value(0), line);
        if (twice)
            QVERIFY(read_text(dump.request.file + ".report.txt").contains("Read twice"));
    }

    void report_can_be_turned_off()
    {
        RomDump dump(mask_rom(sample_rom::generate(2)), 524288);
        dump.request.checks.write_report = false;

        const RunReport run = dump.run();

        QCOMPARE(run.result(), 1);
        // The whole folder is compared, so neither the text nor the JSON report may exist. The ROM
        // fills the size read, so no cartridge-sized copy is expected either.
        QCOMPARE(QDir(dump.dir.path()).entryList(QDir::Files), QStringList{"dump.ws"});
        QVERIFY(check_lines(run).filter("Report").isEmpty());
    }

    // A smaller SRAM shows again in the size read; an SRAM never written
    // is blank, not a smaller memory repeated.
    void save_read_reports_the_real_save_size_data()
    {
        QTest::addColumn<Bytes>("sram");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reportLine");
        // 32768 / 8192 = 4 repeats. Random bytes keep the 8 KB from being made of a smaller
        // repeated piece itself.
        QTest::newRow("8 KB SRAM read as 32 KB")
            << random_bytes(8192, 5)
            << "The data repeats a 8 KB image 4 times: the save memory holds 8 KB."
            << "Setting:  RAM SIZE = 256 Kbit";
        // Equal bytes would also pass as a repeat of any smaller size, so blank memory has to be
        // recognised as a case of its own.
        QTest::newRow("blank 32 KB SRAM")
            << Bytes(32768, 0x00) << "The save memory is blank: every byte is 0x00."
            << "Blank: every byte is 0x00.";
    }
    void save_read_reports_the_real_save_size()
    {
        QFETCH(Bytes, sram);
        QFETCH(QString, line);
        QFETCH(QString, reportLine);
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(2);
        options.cartridge.sram_size = uint32_t(sram.size());
        ReaderRig rig(options);
        // The contents are put in after the virtual reader is built, with the same length as the
        // sram_size set above.
        rig.reader->cartridge().sram() = sram;
        QTemporaryDir dir;
        ReadRamThread worker(rig.setup());
        OperationRequest request;
        request.file = dir.filePath("save.sav");
        request.ram_size = 32768;
        request.ram_type = 1;

        const RunReport run = run_worker(worker, request);

        QCOMPARE(run.result(), 1);
        const QStringList lines = check_lines(run);
        QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
        // The blank row must give no "repeats" line at all, the other row exactly one.
        QCOMPARE(lines.filter("repeats").size(), line.contains("repeats") ? 1 : 0);
        QVERIFY(lines.filter("Header").isEmpty()); // a save has no game header
        // No DAT is set here, and a save read must not even mention that, unlike a ROM dump, which
        // says "No DAT loaded."
        QVERIFY(lines.filter("DAT").isEmpty());
        QVERIFY(read_text(request.file + ".report.txt").contains(reportLine));
    }

    void dat_without_a_version_is_named_without_one()
    {
        const Bytes rom = sample_rom::generate(2);
        QTemporaryDir dir;
        const QString path = dir.filePath("game.ws");
        QVERIFY(write_file(path, rom));
        const checks::DatSet dats = dat_listing(rom, "Sample", DatForm::Clrmamepro, 2, "");
        CheckOptions options;
        options.dats = &dats;

        // check_file works on a file already on disk and returns its lines directly, so no worker,
        // request or virtual reader is involved.
        const QStringList lines = DumpCheck::check_file(path, options);

        // With a version the brackets read "(Test DAT, version 1)"; here they must close right
        // after the name, with no comma left over.
        QVERIFY2(lines.contains("Verified: Sample (Test DAT)"), qPrintable(lines.join('\n')));
    }

    void file_check_needs_no_reader()
    {
        const Bytes rom = sample_rom::generate(0);
        QTemporaryDir dir;
        const QString path = dir.filePath("game.wsc");
        Bytes dump;
        // Four copies of the 128 KB image make a 512 KB file, while the DAT lists the single
        // image. The match therefore has to be made on the repeated part, not on the whole file.
        for (int i = 0; i < 4; ++i)
            dump.insert(dump.end(), rom.begin(), rom.end());
        QVERIFY(write_file(path, dump));
        const checks::DatSet dats = dat_listing(rom, "Tiny", DatForm::Logiqx);
        CheckOptions options;
        options.dats = &dats;

        const QStringList lines = DumpCheck::check_file(path, options);

        QCOMPARE(lines.first(), "Checking file: " + path);
        QVERIFY(lines
                    .filter(QRegularExpression("^Checksum 0x[0-9A-F]{4}: match over the repeated "
                                               "128 KB image$"))
                    .size() == 1);
        QVERIFY(
            lines.contains("The data repeats a 128 KB image 4 times: the cartridge holds 128 KB."));
        QVERIFY(lines.contains("Verified: Tiny (Test DAT, version 1)"));
        // Checking writes nothing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"game.wsc"});
    }

    void file_check_refusals_data()
    {
        // -1 stands for a file that is not created. 0x1000001 is 16777217, one byte more than 16
        // MB, so the row sits right at the limit.
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << -1 << "Can not open file: ";
        QTest::newRow("empty") << 0 << "The file is empty.";
        QTest::newRow("larger than 16 MB") << 0x1000001 << "The file is larger than any cartridge.";
    }
    void file_check_refusals()
    {
        QFETCH(int, size);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.ws");
        if (size >= 0)
            QVERIFY(write_file(path, Bytes(size_t(size), 0xFF)));
        const QStringList lines = DumpCheck::check_file(path, CheckOptions{});
        // A refusal is the only line returned, without the "Checking file: " line that a normal
        // check starts with.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(message), qPrintable(lines.first()));
    }
};

QTEST_GUILESS_MAIN(TestDumpChecks)
#include "dump_checks_test.moc"
