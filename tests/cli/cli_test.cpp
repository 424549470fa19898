// deroruv-cli as a user runs it: the real executable, without a display,
// against virtual readers mounted over FUSE in this test's own mount
// namespace, with a data folder of the test's own. Command lines with their
// exit codes, key lines and resulting files; bad invocations; Ctrl-C during
// a dump and during a chip erase; outputs closed or full.
#include "support/dat_writer.h"
#include "support/mounted_reader.h"
#include "support/planted_old_lock.h"
#include "support/private_mounts.h"
#include "support/small_disk.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRomSize = 524288;      // the sample cartridge: 4 Mb, 32 KB SRAM
constexpr int kBigRomSize = 0x800000; // a sample cartridge of 64 Mb
// Lies in the fifth 64 KB block: 4 * 65536 is 262144, and 300000 is 37856 bytes past that. The
// verify row expects this offset in decimal and in hex.
constexpr int kFlashedDifferenceAt = 300000;
// 238 in decimal, the form in which the refusal message shows it.
constexpr uint8_t kUnknownRomSizeCode = 0xEE;

// The exit code stays -1 when the process did not end normally, so such a run can't pass for one
// with an expected code.
struct Run {
    int exit_code = -1;
    QString out;
    QString err;
};

// The same seed gives the same bytes on each run, so a failure can be repeated. The array may
// start uninitialized because the loop sets every byte.
QByteArray random_bytes(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// A short write counts as failure, so a test never goes on with a truncated input file.
bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that can't be opened reads as empty. Callers that compare two files must rule out empty
// content first, or two missing files would look equal.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The user's data folder (DATs, save backups) of every run: the test's own.
QString data_home;

// No display of any kind: the command line must not need one.
QProcessEnvironment headless()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data_home);
    return env;
}

// The one JSON object a run printed, or an empty one when standard output
// holds anything else.
QJsonObject only_json(const QString &out)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && out.count(QLatin1Char('\n')) == 1
               ? doc.object()
               : QJsonObject();
}

// The executable's copies: one alone, which speaks English, and one with
// the Chinese catalogue beside it (the build folder holds both catalogues).
QString english_cli;
QString chinese_cli;

// Starts the process without waiting, so a caller can send signals while it runs. The default
// program is read at each call, not at declaration, which is why it may be a global that
// initTestCase fills in later.
void start_cli(QProcess &process, const QStringList &args, const QString &program = english_cli)
{
    process.setProcessEnvironment(headless());
    process.start(program, args);
}

// A terminal for the command line's standard input (the other side of a
// pseudo-terminal, which the test writes the user's answers to); -1 when
// none could be made.
int start_on_terminal(QProcess &process, const QStringList &args)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    process.setStandardInputFile(QString::fromLocal8Bit(ptsname(master)));
    start_cli(process, args);
    process.setReadChannel(QProcess::StandardError);
    return master;
}

// What the command line says on stderr until it asks with `prompt`.
QByteArray read_until_asked(QProcess &process, const char *prompt)
{
    QByteArray err;
    while (!err.contains(prompt) && process.waitForReadyRead(20000))
        err += process.readAllStandardError();
    return err;
}

// An existing folder is fine, so two files can go into the same one, but QFile::copy does not
// overwrite and fails if the target exists.
bool copy_into(const QString &file, const QString &dir)
{
    return QDir().mkpath(dir) && QFile::copy(file, dir + '/' + QFileInfo(file).fileName());
}

} // namespace

class CliTest : public QObject {
    Q_OBJECT
  private:
    // Declared before the reader and so destroyed after it: the reader goes away while the folder
    // holding its ROM file still exists.
    QTemporaryDir files_;
    std::unique_ptr<MountedReader> reader_;

    QString path(const QString &name) const { return files_.filePath(name); }
    // The window's folders in the test's data folder.
    QString dat_folder() const { return data_home + "/deroruv/dat"; }
    QString backup_folder() const { return data_home + "/deroruv/save-backups"; }
    QString mount_point() const
    {
        return reader_ ? reader_->file_path(QStringLiteral("mnt")) : QString();
    }

    // Called at the start and again after a row that took the reader away. A failed check returns
    // from this helper but not from its caller, though the test is still marked as failed.
    void mount_main_reader()
    {
        // The erase time is 0 so the flash runs need not wait for it; the test that interrupts an
        // erase mounts its own reader with a longer one.
        reader_ = std::make_unique<MountedReader>(
            WSC_VIRTUAL_READER,
            QStringList{"--rom", path("sample.ws"), "--sram", "32768", "--erase-time", "0"});
        QVERIFY2(reader_->ok(), "the virtual reader could not be mounted");
    }

    // "@MNT" is the main reader's mount point, "@/" the test's folder.
    QStringList expand(const QStringList &args) const
    {
        QStringList out;
        // Works on a copy of each argument because replace() edits in place. With the folder
        // /tmp/t, "@/dump.ws" becomes "/tmp/t/dump.ws", and "@MNT/x.ws" becomes a path on the
        // reader's drive.
        for (QString a : args)
            out << a.replace(QLatin1String("@MNT"), mount_point())
                       .replace(QLatin1String("@/"), files_.path() + QLatin1Char('/'));
        return out;
    }

    // Runs the program to its end and collects both streams. A program that does not start,
    // crashes or takes more than 60 seconds gives the default Run, with no output and exit code
    // -1.
    Run run(const QStringList &args, const QString &program = english_cli)
    {
        QProcess process;
        start_cli(process, expand(args), program);
        Run r;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return r;
        r.exit_code = process.exitCode();
        r.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(process.readAllStandardError());
        return r;
    }

  private slots:
    void initTestCase()
    {
        QCOMPARE(QString::fromStdString(enter_private_mounts()), QString());
        QVERIFY(files_.isValid());
        data_home = path("data");
        english_cli = path("english/deroruv-cli");
        chinese_cli = path("chinese/deroruv-cli");
        QVERIFY(copy_into(DERORUV_CLI, path("english")));
        QVERIFY(copy_into(DERORUV_CLI, path("chinese")));
        QVERIFY(copy_into(DERORUV_QM_DIR "/deroruv_chs.qm", path("chinese")));
        QCOMPARE(QProcess::execute(WSC_SAMPLE_ROM, {path("sample.ws")}), 0);
        QCOMPARE(read_file(path("sample.ws")).size(), kRomSize);

        // An image to flash whose header names no known ROM size, one byte
        // away from it, and a save.
        QByteArray image = random_bytes(kRomSize, 7);
        image[kRomSize - 10 + 4] = char(kUnknownRomSizeCode);
        QVERIFY(write_file(path("image.ws"), image));
        image[kFlashedDifferenceAt] = char(~image[kFlashedDifferenceAt]);
        QVERIFY(write_file(path("differs.ws"), image));
        QVERIFY(write_file(path("save.sav"), random_bytes(32768, 11)));

        // A DAT that knows the sample cartridge, one that does not (in the
        // other form), and one that is broken on its second line.
        const QByteArray sample = read_file(path("sample.ws"));
        const checks::Digests d =
            checks::hash_buffer(std::string_view(sample.constData(), size_t(sample.size())));
        const checks::DatEntry known{
            "Sample", "Sample.ws", d.size, d.crc32, "", checks::to_hex(d.sha1), ""};
        const checks::DatEntry other{"Other", "Other.ws", d.size, 0x01234567, "", "", ""};
        const auto save_dat = [this](const char *name, const std::string &text) {
            return write_file(path(name), QByteArray::fromStdString(text));
        };
        QVERIFY(save_dat("sample.dat", write_dat(DatForm::Clrmamepro, "Test DAT", "1", {known})));
        QVERIFY(save_dat("other.dat", write_dat(DatForm::Logiqx, "Other DAT", "2", {other})));
        QVERIFY(save_dat("broken.dat", "clrmamepro ( name \"Test\" )\ngame ( name \"X\" rom (\n"));
        // What no DAT should be: NUL bytes, a link to an endless device, a
        // file far past the limit (sparse: it costs no disk), a FIFO.
        QVERIFY(write_file(path("nul.dat"), QByteArray(10 << 20, '\0')));
        QVERIFY(QFile::link("/dev/zero", path("zero.dat")));
        QFile sparse(path("sparse.dat"));
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(3) << 30));
        sparse.close();
        QCOMPARE(mkfifo(QFile::encodeName(path("fifo.dat")).constData(), 0600), 0);
        // The sample cartridge as a bad read gives it.
        QByteArray misread = sample;
        misread[1000] = char(~misread[1000]);
        QVERIFY(write_file(path("differs-sample.ws"), misread));
        mount_main_reader();
        QVERIFY(QFile::link(mount_point() + "/CMD.CMD", path("cmd-link.ws")));
        QVERIFY(QFile::link(mount_point() + "/new.sav", path("drive-link.sav")));
    }

    // In order: each row sees the cartridge the rows before it left.
    void runs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("same_as");

        QTest::newRow("readers") << QStringList{"readers"} << 0
                                 << QStringList{"WSC_PCB02_FW301", "@MNT"} << ""
                                 << "";
        QTest::newRow("info") << QStringList{"info", "--reader", "@MNT"} << 0
                              << QStringList{"FLASH TYPE: FAST SPEED",
                                             "ROM SIZE: 512KB",
                                             "RAM SIZE: 32768B",
                                             "RAM TYPE: SRAM",
                                             "Header: publisher 0x00, game 0x42, version 0x00, "
                                             "colour",
                                             "Stored checksum 0xB0BB (checked when the ROM is "
                                             "dumped)"}
                              << ""
                              << "";
        QTest::newRow("dump 4M") << QStringList{"dump", "@/dump.ws", "--size", "4M"} << 0
                                 << QStringList{"Start dumping,please wait", ">Success!"}
                                 << "@/dump.ws"
                                 << "@/sample.ws";
        QTest::newRow("dump auto size") << QStringList{"dump", "@/auto.ws", "--size", "auto"} << 0
                                        << QStringList{">Success!"} << "@/auto.ws"
                                        << "@/sample.ws";
        QTest::newRow("dump read twice")
            << QStringList{"dump", "@/twice.ws", "--size", "4M", "--read-twice"} << 0
            << QStringList{"Read twice: every block read the same both times.", ">Success!"}
            << "@/twice.ws"
            << "@/sample.ws";
        QTest::newRow("dump verified by a DAT")
            << QStringList{"dump", "@/dat.ws", "--dat", "@/other.dat", "--dat", "@/sample.dat"} << 0
            << QStringList{"Verified: Sample (Test DAT, version 1)", "Report: "} << "@/dat.ws"
            << "@/sample.ws";
        // A good dump that no DAT knows is done.
        QTest::newRow("dump not in the DAT")
            << QStringList{"dump", "@/nodat.ws", "--dat", "@/other.dat"} << 0
            << QStringList{"Not in any DAT.", ">Success!"} << "@/nodat.ws"
            << "@/sample.ws";
        QTest::newRow("check a file against a DAT")
            << QStringList{"check", "@/sample.ws", "--dat", "@/sample.dat"} << 0
            << QStringList{"Checking file: @/sample.ws", "Verified: Sample"} << ""
            << "";
        QTest::newRow("check a file not in the DAT")
            << QStringList{"check", "@/sample.ws", "--dat", "@/other.dat"} << 0
            << QStringList{"Not in any DAT."} << ""
            << "";
        QTest::newRow("check a file close to a DAT entry")
            << QStringList{"check", "@/differs-sample.ws", "--dat", "@/sample.dat"} << 4
            << QStringList{"MISMATCH", "Close to Sample but different"} << ""
            << "";
        QTest::newRow("dump onto the reader's own drive")
            << QStringList{"dump", "@MNT/x.ws", "--size", "4M"} << 1
            << QStringList{"Can not write a file on the reader's drive.", ">Operation failure."}
            << ""
            << "";
        QTest::newRow("dump into a link to the reader's CMD.CMD")
            << QStringList{"dump", "@/cmd-link.ws", "--size", "4M", "--force"} << 1
            << QStringList{"Can not write a file on the reader's drive.", ">Operation failure."}
            << ""
            << "";
        QTest::newRow("save read into a link to a new file on the reader's drive")
            << QStringList{"read-save", "@/drive-link.sav", "--size", "256K"} << 1
            << QStringList{"Can not write a file on the reader's drive.", ">Operation failure."}
            << ""
            << "";
        QTest::newRow("verify matches")
            << QStringList{"verify", "@/sample.ws"} << 0
            << QStringList{"Verified: the cartridge matches the image, 8 blocks."} << ""
            << "";
        QTest::newRow("flash fast with verify")
            << QStringList{"flash",    "@/image.ws", "--burn", "fast",
                           "--verify", "--reader",   "@MNT",   "--yes"}
            << 0
            << QStringList{"Start checking,please wait",
                           "Verified: the cartridge matches the image, 8 blocks.", ">Success!"}
            << ""
            << "";
        // image.ws is random bytes: its header's checksum contradicts it.
        QTest::newRow("dump after flash")
            << QStringList{"dump", "@/flashed.ws", "--size", "4Mb"} << 4
            << QStringList{"MISMATCH", ">Success!"} << "@/flashed.ws"
            << "@/image.ws";
        QTest::newRow("verify finds the difference")
            << QStringList{"verify", "@/differs.ws"} << 1
            << QStringList{"first difference at offset 300000 (0x493e0), 1 of 8 blocks differ"}
            << ""
            << "";
        QTest::newRow("write save with verify")
            << QStringList{"write-save", "@/save.sav", "--verify"} << 0
            << QStringList{"Writing save to cartridge from file:",
                           "Save backup: @/data/deroruv/save-backups/save-",
                           "Start checking,please wait", ">Success!"}
            << ""
            << "";
        QTest::newRow("read save back") << QStringList{"read-save", "@/back.sav", "--size", "256K"}
                                        << 0 << QStringList{">Success!"} << "@/back.sav"
                                        << "@/save.sav";
        QTest::newRow("update not needed") << QStringList{"update", "--yes"} << 0
                                           << QStringList{"Device not need update firmware."} << ""
                                           << "";
    }

    void runs()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit_code);
        QFETCH(QStringList, lines);
        QFETCH(QString, output);
        QFETCH(QString, same_as);
        const Run r = run(args);
        QVERIFY2(r.exit_code == exit_code, qPrintable(r.out + r.err));
        // The expected texts go through expand() as well, since some of them contain the mount
        // point or a path in the test's folder.
        for (const QString &line : expand(lines))
            QVERIFY2(r.out.contains(line), qPrintable(line + " not in:\n" + r.out));
        if (!output.isEmpty()) {
            const QByteArray got = read_file(expand({output}).first());
            // Keeps a missing output file from matching a missing or empty reference.
            QVERIFY(!got.isEmpty());
            QVERIFY(got == read_file(expand({same_as}).first()));
        }
    }

    void auto_size_refusal_is_explained()
    {
        // The cartridge now holds image.ws, whose header code is unknown.
        const Run r = run({"dump", "@/unknown.ws"});
        QCOMPARE(r.exit_code, 1);
        QVERIFY2(r.out.contains("The cartridge header gives no known ROM size (code 238)."),
                 qPrintable(r.out));
        QVERIFY(!QFile::exists(path("unknown.ws")));
    }

    void json_is_one_object_describing_the_run()
    {
        QCOMPARE(run({"flash", "@/sample.ws", "--yes"}).exit_code, 0);
        const Run r = run({"dump", "@/json.ws", "--size", "4M", "--json", "--quiet"});
        QCOMPARE(r.exit_code, 0);
        QCOMPARE(r.out.count(QLatin1Char('\n')), 1); // nothing else on stdout
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o["command"].toString(), QString("dump"));
        QCOMPARE(o["result"].toString(), QString("success"));
        QCOMPARE(o["exit_code"].toInt(), 0);
        QCOMPARE(o["size"].toInt(), kRomSize);
        QCOMPARE(o["reader"]["mount_point"].toString(), mount_point());
        QCOMPARE(o["reader"]["identification"].toString(), QString("WSC_PCB02_FW301"));
        const QByteArray sha256 =
            QCryptographicHash::hash(read_file(path("sample.ws")), QCryptographicHash::Sha256);
        QCOMPARE(o["hashes"]["sha256"].toString(), QString::fromLatin1(sha256.toHex()));
        QVERIFY(o["messages"].toArray().contains(QJsonValue(">Success!")));
        QVERIFY(r.err.isEmpty()); // --quiet: no progress
    }

    // Info's JSON decodes every footer byte, as its console lines do; a
    // dump's check object says which sum the stored checksum matched.
    void json_decodes_the_header()
    {
        QCOMPARE(run({"flash", "@/sample.ws", "--yes"}).exit_code, 0);
        const Run info = run({"info", "--json"});
        QCOMPARE(info.exit_code, 0);
        const QJsonObject header = only_json(info.out)["header"].toObject();
        QCOMPARE(header["far_jump"].toBool(), true);
        QCOMPARE(header["start_segment"].toInt(), 0xF000);
        QCOMPARE(header["maintenance"].toInt(), 0);
        QCOMPARE(header["rom_bus_width"].toInt(), 16);
        QCOMPARE(header["rom_wait_states"].toInt(), 0);
        QCOMPARE(header["mapper_chip"].toString(), QString("2001"));
        QCOMPARE(header["rtc"].toBool(), false);
        QCOMPARE(header["rom_size_known"].toBool(), true);
        QCOMPARE(header["save_code_known"].toBool(), true);
        const Run dump = run({"dump", "@/json-header.ws", "--size", "4M", "--json", "--quiet"});
        QCOMPARE(dump.exit_code, 0);
        const QJsonObject checked = only_json(dump.out)["check"].toObject()["header"].toObject();
        QCOMPARE(checked["checksum"].toString(), QString("match"));
        QCOMPARE(checked["checksum_over"].toString(), QString("image"));
        QCOMPARE(checked["checksum_span"].toInt(), kRomSize);
    }

    // The report must hold the run's messages, its result with the exit code, and the mount point
    // of the reader that was used.
    void report_file_holds_the_run()
    {
        const Run r = run({"read-save", "@/r.sav", "--size", "256K", "--report", "@/r.txt"});
        QCOMPARE(r.exit_code, 0);
        const QString report = QString::fromUtf8(read_file(path("r.txt")));
        QVERIFY(report.contains("Start reading,please wait"));
        QVERIFY(report.contains("Result: success (exit code 0)"));
        QVERIFY(report.contains(mount_point()));
    }

    // A flash says how many blank blocks it did not send, in its lines (the
    // last before its ending), its JSON and its report.
    void flash_names_the_blank_blocks_it_skipped()
    {
        constexpr int kBlock = 65536;
        constexpr int kBlocks = kRomSize / kBlock;
        const QByteArray sample = read_file(path("sample.ws"));
        QByteArray padded(kRomSize, char(0xFF));
        std::copy(sample.end() - 2 * kBlock, sample.end(), padded.end() - 2 * kBlock);
        QVERIFY(write_file(path("padded.ws"), padded));

        const Run r = run({"flash", "@/padded.ws", "--yes", "--verify", "--json", "--quiet",
                           "--report", "@/padded.txt"});

        QVERIFY2(r.exit_code == 0, qPrintable(r.out + r.err));
        const QJsonObject o = only_json(r.out);
        QCOMPARE(o["blank_blocks_skipped"].toInt(), kBlocks - 2);
        const QString line = QString("%1 of %2 blocks were blank (all 0xFF) and were skipped: the "
                                     "chip erase had already set them.")
                                 .arg(kBlocks - 2)
                                 .arg(kBlocks);
        const QJsonArray messages = o["messages"].toArray();
        const int at = messages.toVariantList().indexOf(line);
        QVERIFY2(at > 0 && messages[at + 1].toString() == ">Success!", qPrintable(r.out));
        const QString report = QString::fromUtf8(read_file(path("padded.txt")));
        QVERIFY2(report.contains(QString("blank_blocks_skipped: %1\n").arg(kBlocks - 2)),
                 qPrintable(report));
        QVERIFY(report.contains(line));

        // The sample cartridge back, for the tests after this one: no blank block.
        const Run back = run({"flash", "@/sample.ws", "--yes", "--json", "--quiet"});
        QCOMPARE(back.exit_code, 0);
        QCOMPARE(only_json(back.out)["blank_blocks_skipped"].toInt(-1), 0);
    }

    // Nothing is lost on a full disk: a save small enough to sit in a write
    // buffer, and the run's own report, fail and leave the earlier file.
    void full_disk_keeps_the_earlier_file_data()
    {
        QTest::addColumn<QStringList>("args"); // "@D/" is the full disk
        QTest::addColumn<QString>("message");
        QTest::newRow("read-save 64K over an earlier save")
            << QStringList{"read-save", "@D/earlier", "--size", "64K", "--force", "--json"}
            << "Can not write file.";
        QTest::newRow("the run's report over an earlier one")
            << QStringList{"readers", "--report", "@D/earlier"} << "Can not write the report";
    }
    void full_disk_keeps_the_earlier_file()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        SmallDisk disk(200 * 1024);
        QVERIFY2(disk.ok(), qPrintable("a full disk needs a tmpfs: " + disk.why()));
        const QByteArray earlier = random_bytes(8192, 3);
        QVERIFY(write_file(disk.filePath("earlier"), earlier));
        QVERIFY(disk.fill());

        const Run r = run(args.replaceInStrings("@D/", disk.path() + '/'));

        QVERIFY2(r.exit_code == 1, qPrintable(r.out + r.err));
        QVERIFY2((r.out + r.err).contains(message), qPrintable(r.out + r.err));
        QVERIFY(read_file(disk.filePath("earlier")) == earlier);
    }

    // The dump is good and stays, but its reports do not fit: the run is no
    // success, and the JSON still carries the image's hashes and names the
    // files that were not written.
    void reports_that_do_not_fit()
    {
        SmallDisk disk(kRomSize); // the image and nothing more
        QVERIFY2(disk.ok(), qPrintable("a full disk needs a tmpfs: " + disk.why()));
        const QString image = disk.filePath("dump.ws");

        const Run r = run({"dump", image, "--size", "4M", "--no-dat-folder", "--json"});

        QVERIFY2(r.exit_code == 1, qPrintable(r.out + r.err));
        QVERIFY(read_file(image) == read_file(path("sample.ws")));
        const QJsonObject o = only_json(r.out);
        QCOMPARE(o["result"].toString(), QString("failure"));
        QCOMPARE(o["reason"].toString(), QString("output-file"));
        const QByteArray sha1 =
            QCryptographicHash::hash(read_file(path("sample.ws")), QCryptographicHash::Sha1);
        QCOMPARE(o["hashes"]["sha1"].toString(), QString::fromLatin1(sha1.toHex()));
        QCOMPARE(o["not_written"].toArray(),
                 (QJsonArray{image + ".report.txt", image + ".report.json"}));
        QVERIFY(!QFileInfo::exists(image + ".report.txt"));
        QVERIFY(!QFileInfo::exists(image + ".report.json"));
    }

    void refuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("readers"); // the virtual readers mounted for the row
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("message");

        QTest::newRow("unknown option")
            << QStringList{"dump", "@/x.ws", "--bogus"} << "main" << 2 << "Unknown option 'bogus'";
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << "main" << 2 << "Unknown command 'frobnicate'.";
        QTest::newRow("no file argument")
            << QStringList{"flash"} << "main" << 2 << "flash needs one IN argument";
        QTest::newRow("missing file")
            << QStringList{"flash", "@/none.ws"} << "main" << 2 << "No such file: @/none.ws";
        QTest::newRow("size not allowed")
            << QStringList{"dump", "@/x.ws", "--size", "3M"} << "main" << 2
            << "Size not allowed: 3M (choose 4M, 8M, 16M, 32M, 64M, 128M or auto).";
        QTest::newRow("save size not allowed")
            << QStringList{"read-save", "@/x.sav", "--size", "9K"} << "main" << 2
            << "Size not allowed";
        QTest::newRow("burn type not allowed")
            << QStringList{"flash", "@/image.ws", "--burn", "quick"} << "main" << 2
            << "Burn type not allowed: quick";
        // Without a terminal to ask on, what cannot be undone needs --yes.
        QTest::newRow("flash without a terminal")
            << QStringList{"flash", "@/image.ws"} << "main" << 2
            << "flash erases the whole flash chip, and there is no terminal to ask on first: "
               "give --yes to go on without being asked.";
        QTest::newRow("update without a terminal")
            << QStringList{"update"} << "main" << 2
            << "update rewrites the reader's firmware, and there is no terminal to ask on first";
        QTest::newRow("dump to OUT and --out-dir")
            << QStringList{"dump", "@/x.ws", "--out-dir", "@/dir"} << "main" << 2
            << "dump takes OUT or --out-dir, not both.";
        QTest::newRow("broken DAT") << QStringList{"dump", "@/x.ws", "--dat", "@/broken.dat"}
                                    << "main" << 2 << "@/broken.dat, line";
        QTest::newRow("NUL bytes as a DAT")
            << QStringList{"check", "@/sample.ws", "--dat", "@/nul.dat"} << "main" << 2
            << "@/nul.dat, line 1: expected \"(\" after ????????????????????????????????????????…";
        QTest::newRow("a link to /dev/zero as a DAT")
            << QStringList{"check", "@/sample.ws", "--dat", "@/zero.dat"} << "main" << 2
            << "@/zero.dat: not a regular file";
        QTest::newRow("a DAT far too large")
            << QStringList{"check", "@/sample.ws", "--dat", "@/sparse.dat"} << "main" << 2
            << "@/sparse.dat: larger than 64 MB";
        QTest::newRow("a FIFO as a DAT") << QStringList{"dump", "@/x.ws", "--dat", "@/fifo.dat"}
                                         << "main" << 2 << "@/fifo.dat: not a regular file";
        QTest::newRow("check without a file")
            << QStringList{"check"} << "none" << 2 << "check needs one FILE argument";
        QTest::newRow("verify of a short file") << QStringList{"verify", "@/save.sav"} << "main"
                                                << 2 << "must hold 1 to 256 whole blocks";
        // The window asks before it overwrites a file.
        QTest::newRow("dump onto an existing file")
            << QStringList{"dump", "@/sample.ws", "--size", "4M"} << "main" << 2
            << "@/sample.ws exists: give --force to overwrite it.";
        QTest::newRow("save read onto an existing file")
            << QStringList{"read-save", "@/save.sav"} << "main" << 2
            << "@/save.sav exists: give --force to overwrite it.";
        QTest::newRow("two readers without --reader")
            << QStringList{"dump", "@/x.ws", "--size", "4M"} << "two" << 2
            << "Several readers are attached";
        QTest::newRow("no reader")
            << QStringList{"dump", "@/x.ws", "--size", "4M"} << "none" << 3 << "No reader found";
        QTest::newRow("no reader to list")
            << QStringList{"readers"} << "none" << 3
            << "Plug in the reader and wait until its drive (labelled WSC) is mounted";
        QTest::newRow("--reader names no reader")
            << QStringList{"info", "--reader", "@/"} << "main" << 3 << "No reader found at";
        QTest::newRow("info on a reader in its bootloader")
            << QStringList{"info"} << "bootloader" << 3
            << "runs its bootloader (BOOT_WSC300): a firmware update did not finish.";
        QTest::newRow("dump on a reader in its bootloader")
            << QStringList{"dump", "@/x.ws"} << "bootloader" << 3
            << "Run 'deroruv-cli update' to restore its firmware";
    }

    void refuses()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, readers);
        QFETCH(int, exit_code);
        QFETCH(QString, message);
        const QByteArray sample = read_file(path("sample.ws"));
        const QByteArray save = read_file(path("save.sav"));
        std::unique_ptr<MountedReader> other;
        if (readers != "main" && readers != "two")
            reader_.reset();
        if (readers == "two" || readers == "bootloader") {
            other = std::make_unique<MountedReader>(
                WSC_VIRTUAL_READER,
                readers == "two" ? QStringList{} : QStringList{"--firmware", ""});
            QVERIFY(other->ok());
        }
        const Run r = run(args);
        other.reset();
        if (!reader_)
            mount_main_reader();
        QVERIFY2(r.exit_code == exit_code, qPrintable(r.out + r.err));
        QVERIFY2(r.err.contains(expand({message}).first()), qPrintable(r.err));
        QVERIFY(!QFile::exists(path("x.ws")));
        QVERIFY(read_file(path("sample.ws")) == sample && read_file(path("save.sav")) == save);
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out)); // refusals are said on stderr
    }

    // --json gives exactly one object on standard output however the run
    // ends, a refused command line included.
    void json_for_every_ending_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("result");
        QTest::newRow("unknown option")
            << QStringList{"dump", "@/x.ws", "--bogus", "--json"} << 2 << "dump"
            << "usage";
        QTest::newRow("unknown command") << QStringList{"frobnicate", "--json"} << 2 << ""
                                         << "usage";
        QTest::newRow("missing file") << QStringList{"flash", "@/none.ws", "--json"} << 2 << "flash"
                                      << "usage";
        QTest::newRow("existing OUT")
            << QStringList{"read-save", "@/save.sav", "--json"} << 2 << "read-save"
            << "usage";
        QTest::newRow("good, not in the DAT")
            << QStringList{"check", "@/sample.ws", "--dat", "@/other.dat", "--json"} << 0 << "check"
            << "success";
        QTest::newRow("close to a DAT entry")
            << QStringList{"check", "@/differs-sample.ws", "--dat", "@/sample.dat", "--json"} << 4
            << "check"
            << "suspect";
        QTest::newRow("verify failed")
            << QStringList{"verify", "@/differs.ws", "--json"} << 1 << "verify"
            << "failure";
    }
    void json_for_every_ending()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit_code);
        QFETCH(QString, command);
        QFETCH(QString, result);
        const Run r = run(args);
        QCOMPARE(r.exit_code, exit_code);
        const QJsonObject o = only_json(r.out);
        QVERIFY2(!o.isEmpty(), qPrintable(r.out));
        QCOMPARE(o["command"].toString(), command);
        QCOMPARE(o["result"].toString(), result);
        QCOMPARE(o["exit_code"].toInt(), exit_code);
    }

    // An 8 MB cartridge: its header gives the whole size; a --size below it
    // dumps as asked and ends as suspect, with the size to give, and never
    // blames the contacts for the same-size entry of a DAT.
    void a_short_dump_is_suspect()
    {
        QCOMPARE(QProcess::execute(WSC_SAMPLE_ROM, {path("eight.ws"), "--size-code", "8"}), 0);
        MountedReader big(WSC_VIRTUAL_READER, {"--rom", path("eight.ws"), "--label", "WSC6"});
        QVERIFY(big.ok());
        const QStringList reader{"--reader", big.mount_point(), "--dat", path("other.dat")};
        const Run whole = run(QStringList{"dump", "@/whole.ws"} + reader);
        QVERIFY2(whole.exit_code == 0, qPrintable(whole.out + whole.err));
        QCOMPARE(read_file(path("whole.ws")).size(), kBigRomSize);

        const Run r = run(QStringList{"dump", "@/short.ws", "--size", "4M"} + reader);
        QVERIFY2(r.exit_code == 4, qPrintable(r.out + r.err));
        QVERIFY(read_file(path("short.ws")) == read_file(path("eight.ws")).right(kRomSize));
        // In the command line's own words, once, and the ending says it too.
        QVERIFY2(r.out.contains("Incomplete dump: the header gives 8 MB. Use --size 64M or "
                                "more.\n") &&
                     r.out.contains("Completed — incomplete: the cartridge holds 8 MB\n"
                                    ">Success!") &&
                     !r.out.contains("clean the contacts") && !r.out.contains("ROM SIZE"),
                 qPrintable(r.out));
        QVERIFY2(!r.err.contains("--size"), qPrintable(r.err));

        const Run json =
            run(QStringList{"dump", "@/short.ws", "--size", "4M", "--force", "--json"} + reader);
        QCOMPARE(json.exit_code, 4);
        const QJsonObject o = only_json(json.out);
        QCOMPARE(o["result"].toString(), QString("suspect"));
        QCOMPARE(o["doubt"].toString(), QString("incomplete"));
    }

    // A homebrew header that gives less than the image: the 256 KB code
    // written into a 512 KB image flashed into a rewritable cartridge. The
    // whole image is dumped, and the command line says so.
    void auto_size_dumps_the_data_past_a_short_header()
    {
        QCOMPARE(QProcess::execute(WSC_SAMPLE_ROM, {path("homebrew.ws"), "--size-code", "2"}), 0);
        QByteArray image = read_file(path("homebrew.ws"));
        QCOMPARE(image.size(), kRomSize);
        image[image.size() - 6] = 0x01; // the 256 KB code
        uint16_t sum = 0;
        for (int i = 0; i + 2 < image.size(); ++i)
            sum = uint16_t(sum + uint8_t(image[i]));
        image[image.size() - 2] = char(sum & 0xFF);
        image[image.size() - 1] = char(sum >> 8);
        QVERIFY(write_file(path("homebrew.ws"), image));
        MountedReader flash(WSC_VIRTUAL_READER,
                            {"--rom", path("homebrew.ws"), "--label", "WSC7", "--erase-time", "0"});
        QVERIFY(flash.ok());

        const Run r = run({"dump", "@/homebrew-dump.ws", "--reader", flash.mount_point(),
                           "--no-dat-folder", "--json"});
        // Its stored sum is the whole image's: nothing to doubt.
        QVERIFY2(r.exit_code == 0, qPrintable(r.out + r.err));
        QVERIFY(read_file(path("homebrew-dump.ws")) == image);
        const QJsonObject o = only_json(r.out);
        QCOMPARE(o["header_size"].toInt(), 256 * 1024);
        QCOMPARE(o["data_size"].toInt(), kRomSize);
        QCOMPARE(o["size"].toInt(), kRomSize);
        QVERIFY2(r.err.contains("The cartridge holds 512 KB, more than its header gives (256 KB): "
                                "the whole 512 KB was dumped."),
                 qPrintable(r.err));
    }

    // flash changes what cannot be undone: without a terminal to ask on it
    // needs --yes, and refused it reaches no reader at all; with --yes it
    // flashes.
    void flash_without_a_terminal_needs_yes()
    {
        const QString trace = path("yes.trace");
        MountedReader cart(WSC_VIRTUAL_READER, {"--rom", path("sample.ws"), "--erase-time", "0",
                                                "--label", "WSC8", "--trace", trace});
        QVERIFY(cart.ok());
        const QStringList flash{"flash", path("differs.ws"), "--reader", cart.mount_point()};

        const Run refused = run(flash);
        QVERIFY2(refused.exit_code == 2, qPrintable(refused.out + refused.err));
        QVERIFY2(refused.err.contains("give --yes"), qPrintable(refused.err));
        QVERIFY2(read_file(trace).isEmpty(), read_file(trace).constData());

        const Run flashed = run(flash + QStringList{"--yes", "--verify"});
        QVERIFY2(flashed.exit_code == 0, qPrintable(flashed.out + flashed.err));
        // differs.ws fails its header's checksum: suspect, as a dump of it.
        QCOMPARE(
            run({"dump", "@/yes.ws", "--size", "4M", "--reader", cart.mount_point()}).exit_code, 4);
        QVERIFY(read_file(path("yes.ws")) == read_file(path("differs.ws")));
    }

    // On a terminal, flash asks once it knows the chip and the cartridge's
    // header, before the erase: Cancel (or Ctrl-C there) leaves the
    // cartridge as it was; "d" keeps the whole chip in the data folder's
    // rom-backups first, then flashes.
    void flash_asks_on_a_terminal_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: Ctrl-C at the question
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<bool>("flashed");
        QTest::newRow("cancel") << QByteArray("c\n") << 1 << false;
        QTest::newRow("just Enter: cancel") << QByteArray("\n") << 1 << false;
        QTest::newRow("Ctrl-C") << QByteArray() << 130 << false;
        QTest::newRow("erase") << QByteArray("e\n") << 0 << true;
        QTest::newRow("dump it first") << QByteArray("d\n") << 0 << true;
    }
    void flash_asks_on_a_terminal()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, exit_code);
        QFETCH(bool, flashed);
        // A chip of 512 KB holding the sample: a backup of it is the sample.
        MountedReader cart(WSC_VIRTUAL_READER,
                           {"--rom", path("sample.ws"), "--erase-time", "0", "--label", "WSC9",
                            "--flash", "04:0C", "--flash-size", QString::number(kRomSize)});
        QVERIFY(cart.ok());
        const QString backups = data_home + "/deroruv/rom-backups";
        QDir(backups).removeRecursively();
        QProcess cli;
        const int master =
            start_on_terminal(cli, {"flash", path("differs.ws"), "--reader", cart.mount_point()});
        QVERIFY(master >= 0);
        const QByteArray err = read_until_asked(cli, "[d/e/C]");
        QVERIFY2(err.contains("FLASH erases everything on the flash chip of 512") &&
                     err.contains("Header: publisher 0x00, game 0x42") &&
                     err.contains("To be written: " + path("differs.ws").toLocal8Bit()),
                 err.constData());
        if (answer.isEmpty())
            QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
        else
            QCOMPARE(::write(master, answer.constData(), size_t(answer.size())),
                     ssize_t(answer.size()));
        QVERIFY(cli.waitForFinished(30000));
        ::close(master);
        const QByteArray out = cli.readAllStandardOutput();
        QVERIFY2(cli.exitCode() == exit_code, (out + err + cli.readAllStandardError()).constData());

        QVERIFY(
            run({"dump", "@/asked.ws", "--size", "4M", "--force", "--reader", cart.mount_point()})
                .exit_code == (flashed ? 4 : 0)); // differs.ws fails its checksum
        QVERIFY(read_file(path("asked.ws")) ==
                read_file(path(flashed ? "differs.ws" : "sample.ws")));
        if (!flashed)
            QVERIFY2(out.contains("Cancelled by the user.\nNothing was erased or written: the "
                                  "cartridge is as it was.\n>Operation failure."),
                     out.constData());
        const QStringList kept = QDir(backups).entryList({"rom-*.ws*"}, QDir::Files);
        QCOMPARE(kept.size(), answer == "d\n" ? 1 : 0);
        if (!kept.isEmpty()) {
            QVERIFY(read_file(backups + '/' + kept.first()) == read_file(path("sample.ws")));
            QVERIFY2(
                out.contains("Cartridge backup: " + (backups + '/' + kept.first()).toLocal8Bit()),
                out.constData());
        }
    }

    // On a terminal, update asks once it knows the reader takes the image,
    // before the reader restarts; No leaves the firmware as it was.
    void update_asks_on_a_terminal()
    {
        MountedReader old(WSC_VIRTUAL_READER,
                          {"--firmware", "WSC_PCB02_FW300", "--label", "WSC10"});
        QVERIFY(old.ok());
        QProcess cli;
        const int master = start_on_terminal(cli, {"update", "--reader", old.mount_point()});
        QVERIFY(master >= 0);
        const QByteArray err = read_until_asked(cli, "[y/N]");
        QVERIFY2(err.contains("Update the reader's firmware (WSC_PCB02_FW300) to version 301?") &&
                     err.contains("Keep the reader plugged in"),
                 err.constData());
        QCOMPARE(::write(master, "n\n", 2), ssize_t(2));
        QVERIFY(cli.waitForFinished(30000));
        ::close(master);
        const QByteArray out = cli.readAllStandardOutput();
        QVERIFY2(cli.exitCode() == 1, out.constData());
        QVERIFY2(out.contains("Cancelled by the user.\nThe reader's firmware was not changed.\n"
                              ">Operation failure."),
                 out.constData());
        const Run readers = run({"readers"});
        QVERIFY2(readers.out.contains("WSC_PCB02_FW300"), qPrintable(readers.out));
    }

    // dump --out-dir names the image after its DAT entry once the dump is
    // checked, and never replaces a file: the next dump of the same
    // cartridge takes the next free name, its reports beside it.
    void dump_out_dir_names_the_image_after_its_dat_entry()
    {
        const QString dir = path("collection");
        const QStringList dump{"dump", "--out-dir", dir, "--dat", path("sample.dat"), "--json"};
        const Run first = run(dump);
        QVERIFY2(first.exit_code == 0, qPrintable(first.out + first.err));
        QCOMPARE(only_json(first.out)["file"].toString(), dir + "/Sample.ws");
        QCOMPARE(only_json(first.out)["check"].toObject()["file"].toString(), dir + "/Sample.ws");
        const Run second = run(dump);
        QVERIFY2(second.exit_code == 0, qPrintable(second.out + second.err));
        QCOMPARE(only_json(second.out)["file"].toString(), dir + "/Sample (2).ws");
        QCOMPARE(
            QDir(dir).entryList(QDir::Files, QDir::Name),
            (QStringList{"Sample (2).ws", "Sample (2).ws.report.json", "Sample (2).ws.report.txt",
                         "Sample.ws", "Sample.ws.report.json", "Sample.ws.report.txt"}));
        QVERIFY(read_file(dir + "/Sample.ws") == read_file(path("sample.ws")));
        QVERIFY(read_file(dir + "/Sample (2).ws") == read_file(path("sample.ws")));
        // The reports name the file they describe.
        QVERIFY(read_file(dir + "/Sample.ws.report.txt").contains((dir + "/Sample.ws").toUtf8()));

        // No DAT knows it: named after its header.
        const Run header =
            run({"dump", "--out-dir", dir, "--no-dat-folder", "--dat", path("other.dat")});
        QVERIFY2(header.exit_code == 0, qPrintable(header.out + header.err));
        QVERIFY2(header.out.contains("Renamed: ") && header.out.contains(dir + "/WSC-00-42.wsc"),
                 qPrintable(header.out));
        QVERIFY(read_file(dir + "/WSC-00-42.wsc") == read_file(path("sample.ws")));
    }

    // The DATs of the window's DAT folder are looked in unless told not to;
    // --dat adds to them; a refused file there is said on stderr and skipped.
    void dat_folder_is_the_windows_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("the folder's DAT")
            << QStringList{"check", "@/sample.ws"} << "Verified: Sample (Test DAT, version 1)";
        QTest::newRow("--no-dat-folder")
            << QStringList{"check", "@/sample.ws", "--no-dat-folder"} << "No DAT loaded.";
        QTest::newRow("--dat adds")
            << QStringList{"check", "@/sample.ws", "--no-dat-folder", "--dat", "@/other.dat"}
            << "Not in any DAT.";
        QTest::newRow("a dump") << QStringList{"dump", "@/folder.ws", "--size", "4M"}
                                << "Verified: Sample (Test DAT, version 1)";
    }
    void dat_folder_is_the_windows()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        QVERIFY(QDir().mkpath(dat_folder()));
        QVERIFY(QFile::copy(path("sample.dat"), dat_folder() + "/sample.dat"));
        QVERIFY(QFile::copy(path("broken.dat"), dat_folder() + "/broken.dat"));
        const Run r = run(args);
        QVERIFY(QDir(dat_folder()).removeRecursively());
        QVERIFY2(r.exit_code == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(line), qPrintable(r.out));
        const bool folder = !args.contains("--no-dat-folder");
        QCOMPARE(r.err.contains("broken.dat, line"), folder);
        QVERIFY(!r.out.contains("broken.dat"));
    }

    // Write RAM's backup, as in the window: the save memory as it was, in
    // the data folder's save-backups, unless --no-backup.
    void write_save_backs_up_the_save()
    {
        QVERIFY(run({"read-save", "@/before.sav", "--size", "256K"}).exit_code == 0);
        QVERIFY(write_file(path("new.sav"), random_bytes(32768, 5)));
        const auto backups = [this] {
            return QDir(backup_folder()).entryList({"save-*.sav"}, QDir::Files, QDir::Name);
        };
        const QStringList earlier = backups();
        QCOMPARE(run({"write-save", "@/new.sav"}).exit_code, 0);
        QStringList added = backups();
        for (const QString &name : earlier)
            added.removeAll(name);
        QCOMPARE(added.size(), 1);
        QVERIFY(read_file(backup_folder() + '/' + added.first()) == read_file(path("before.sav")));

        const Run r = run({"write-save", "@/save.sav", "--no-backup"});
        QCOMPARE(r.exit_code, 0);
        QVERIFY(!r.out.contains("Save backup"));
        QCOMPARE(backups().size(), earlier.size() + 1);
    }

    // Without a save size in the header, the size the cartridge answers to
    // limits the file; --force writes past it, and the run is suspect.
    void write_save_past_the_save_memory()
    {
        QCOMPARE(QProcess::execute(WSC_SAMPLE_ROM, {path("nosave.ws"), "--save-code", "0"}), 0);
        MountedReader cart(WSC_VIRTUAL_READER,
                           {"--rom", path("nosave.ws"), "--sram", "32768", "--label", "WSC5"});
        QVERIFY(cart.ok());
        QVERIFY(write_file(path("big.sav"), random_bytes(65536, 12)));
        const QStringList options{"--reader", cart.file_path("mnt"), "--no-backup", "--json"};

        const Run refused = run(QStringList{"write-save", "@/big.sav"} + options);
        QVERIFY2(refused.exit_code == 1, qPrintable(refused.out + refused.err));
        const QJsonArray said = only_json(refused.out)["messages"].toArray();
        QVERIFY2(said.contains(QJsonValue("The file is larger than the cartridge's save memory "
                                          "(32 KB).")),
                 qPrintable(refused.out));
        QVERIFY2(refused.err.contains("Give --force to write " + path("big.sav")),
                 qPrintable(refused.err));

        const Run forced = run(QStringList{"write-save", "@/big.sav", "--force"} + options);
        QVERIFY2(forced.exit_code == 4, qPrintable(forced.out + forced.err));
        QCOMPARE(only_json(forced.out)["doubt"].toString(), QString("past-save-memory"));
    }

    // The conventions of a shell program.
    void version_and_bare_call()
    {
        const Run version = run({"--version"});
        QCOMPARE(version.exit_code, 0);
        QVERIFY2(version.out.startsWith("deroruv-cli ") &&
                     version.out.contains(QStringLiteral("(Qt %1)").arg(qVersion())),
                 qPrintable(version.out));
        const Run bare = run({});
        QCOMPARE(bare.exit_code, 2);
        QVERIFY(bare.out.isEmpty());
        QVERIFY2(bare.err.startsWith("Usage: deroruv-cli COMMAND"), qPrintable(bare.err));
    }

    // Two programs started together on one reader: one dumps it whole, the
    // other is refused before it sends anything (the reader's trace holds one
    // run's commands); a holder that is killed lets the reader go.
    void one_program_at_a_time_on_a_reader()
    {
        // 4 MB, about 3.5 s on the modelled USB link; a sound image, so that
        // the dump that runs ends with 0.
        QCOMPARE(QProcess::execute(WSC_SAMPLE_ROM, {path("big.ws"), "--size-code", "6"}), 0);
        const QString trace = path("exclusive.trace");
        MountedReader slow(WSC_VIRTUAL_READER, {"--rom", path("big.ws"), "--link", "usb-fs",
                                                "--label", "WSC4", "--trace", trace});
        QVERIFY(slow.ok());
        const QStringList reader = {"--size", "32M", "--reader", slow.file_path("mnt")};
        // Init commands in the trace (class 0A, opcode 01), one per run.
        const auto inits = [&] { return ("\n" + read_file(trace)).count("\n0A 01 "); };
        QProcess first, second;
        start_cli(first, QStringList{"dump", path("first.ws")} + reader);
        start_cli(second, QStringList{"dump", path("second.ws")} + reader);
        QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
        const QByteArray out = first.readAllStandardOutput() + second.readAllStandardOutput();
        QCOMPARE(QList<int>({first.exitCode(), second.exitCode()}).count(0), 1);
        QCOMPARE(QList<int>({first.exitCode(), second.exitCode()}).count(1), 1);
        QCOMPARE(out.count("The reader is in use by another program."), 1);
        const QString winner = first.exitCode() == 0 ? "first.ws" : "second.ws";
        const QString loser = first.exitCode() == 0 ? "second.ws" : "first.ws";
        QVERIFY(read_file(path(winner)) == read_file(path("big.ws")));
        QVERIFY(!QFile::exists(path(loser)));
        // One init command: the refused program sent none.
        QCOMPARE(inits(), 1);

        // A holder killed in the middle of its run frees the reader at once.
        QProcess killed;
        start_cli(killed, QStringList{"dump", path("killed.ws")} + reader);
        QTRY_VERIFY_WITH_TIMEOUT(inits() == 2, 20000);
        QCOMPARE(::kill(pid_t(killed.processId()), SIGKILL), 0);
        QVERIFY(killed.waitForFinished(20000));
        // Its last 512 KB, quickly: done, and suspect as a part of the cartridge.
        const Run after =
            run({"dump", "@/after.ws", "--size", "4M", "--reader", slow.file_path("mnt")});
        QVERIFY2(after.exit_code == 4, qPrintable(after.out + after.err));
    }

    // A FLASH cut short by the reader going away says what the cartridge
    // holds, in the JSON object and in the report as on the console.
    void flash_cut_short_says_what_the_cartridge_holds()
    {
        // Init, chip detection, the erase and its status, the key: the
        // 17th command programs the first block, the 21st the third.
        MountedReader cut(WSC_VIRTUAL_READER, {"--rom", path("sample.ws"), "--erase-time", "0",
                                               "--fault", "unplug-after=21", "--label", "WSC8"});
        QVERIFY(cut.ok());
        const Run r = run({"flash", "@/image.ws", "--reader", cut.file_path("mnt"), "--yes",
                           "--json", "--report", "@/cut-short.txt"});
        QVERIFY2(r.exit_code == 1, qPrintable(r.out + r.err));
        const QJsonObject json = only_json(r.out);
        const QString words = "3 of 8 blocks of the image are programmed; the rest of the "
                              "cartridge is blank. FLASH it again.";
        const QJsonObject cartridge = json["cartridge"].toObject();
        QCOMPARE(cartridge["state"].toString(), QString("partly-programmed"));
        QCOMPARE(cartridge["blocks"].toInt(), 8);
        QCOMPARE(cartridge["blocks_done"].toInt(), 3);
        QCOMPARE(cartridge["words"].toString(), words);
        const QJsonArray messages = json["messages"].toArray();
        QVERIFY(messages.contains(QJsonValue("Device no response.")));
        QVERIFY(messages.contains(QJsonValue(words)));
        const QString report = QString::fromUtf8(read_file(path("cut-short.txt")));
        QVERIFY2(report.contains("cartridge state: partly-programmed") &&
                     report.contains("  " + words + "\n"),
                 qPrintable(report));
    }

    // Names exactly as the shell gave them, bytes that are not UTF-8 and a
    // newline included: the image, the reports beside it, the report asked
    // for, and an input.
    void names_as_given()
    {
        QTemporaryDir here;
        const std::string image = "a\xff\xfe\nb.ws";
        const std::string report = "r\xff\xfe\n.txt";
        // A shell hands the bytes over as they are (QProcess would convert
        // the names with the test's own codec).
        const auto shell = [&](const QString &script) {
            QProcess sh;
            sh.setProcessEnvironment(headless());
            sh.setWorkingDirectory(here.path());
            sh.start("/bin/sh", {"-c", script, english_cli, mount_point()});
            return sh.waitForFinished(60000) && sh.exitStatus() == QProcess::NormalExit
                       ? sh.exitCode()
                       : -1;
        };
        QCOMPARE(
            shell("exec \"$0\" dump \"$(printf 'a\\377\\376\\nb.ws')\" --size auto "
                  "--no-dat-folder --reader \"$1\" --report \"$(printf 'r\\377\\376\\n.txt')\""),
            0);
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(here.path().toStdString()))
            names.insert(entry.path().filename().native());
        QCOMPARE(names, (std::set<std::string>{image, image + ".report.txt", image + ".report.json",
                                               report}));
        std::ifstream in(here.path().toStdString() + "/" + image, std::ios::binary);
        const std::string dumped{std::istreambuf_iterator<char>(in), {}};
        QVERIFY(QByteArray::fromStdString(dumped) == read_file(path("sample.ws")));
        QCOMPARE(shell("exec \"$0\" check \"$(printf 'a\\377\\376\\nb.ws')\" --no-dat-folder"), 0);
    }

    // Whatever another user plants where the lock used to be, or a /tmp
    // that cannot be written, two programs on one reader still give one
    // dump and one refusal, and neither waits for ever.
    void the_lock_cannot_be_planted_data()
    {
        QTest::addColumn<OldLockPlant>("plant");
        QTest::newRow("FIFO") << OldLockPlant::Fifo;
        QTest::newRow("link") << OldLockPlant::Link;
        QTest::newRow("another user's file") << OldLockPlant::File;
        QTest::newRow("read-only /tmp") << OldLockPlant::ReadOnlyTmp;
    }
    void the_lock_cannot_be_planted()
    {
        QFETCH(OldLockPlant, plant);
        QTemporaryDir here(plant_free_folder() + "/planted-lock-XXXXXX");
        const QString rom = here.filePath("big.ws");
        QCOMPARE(QProcess::execute(WSC_SAMPLE_ROM, {rom, "--size-code", "6"}), 0);
        MountedReader slow(WSC_VIRTUAL_READER,
                           {"--rom", rom, "--link", "usb-fs", "--label", "WSC7"}, here.path());
        QVERIFY2(slow.ok(), slow.error());
        const PlantedOldLock planted(plant, slow.mount_point());
        QVERIFY2(planted.ok(), planted.error());

        QProcess first, second;
        for (QProcess *cli : {&first, &second}) {
            QProcessEnvironment env = headless();
            env.insert("XDG_DATA_HOME", here.filePath("data"));
            cli->setProcessEnvironment(env);
            cli->start(DERORUV_CLI,
                       {"dump", here.filePath(cli == &first ? "first.ws" : "second.ws"), "--size",
                        "32M", "--no-dat-folder", "--json", "--reader", slow.mount_point()});
        }
        QVERIFY2(first.waitForFinished(60000) && second.waitForFinished(60000), "a dump hangs");
        const QJsonObject a = only_json(first.readAllStandardOutput());
        const QJsonObject b = only_json(second.readAllStandardOutput());
        const QJsonObject &done = a["result"] == "success" ? a : b;
        const QJsonObject &refused = a["result"] == "success" ? b : a;
        QCOMPARE(done["result"].toString(), QString("success"));
        QCOMPARE(refused["result"].toString(), QString("failure"));
        QCOMPARE(refused["reason"].toString(), QString("reader-in-use"));
        QVERIFY(read_file(done["file"].toString()) == read_file(rom));
        QVERIFY(!QFile::exists(refused["file"].toString()));
    }

    // Ctrl-C stops a dump at the next block like Cancel: a failure, and an
    // earlier file of that name is left as it was, as the window leaves it.

    // Ctrl-C stops a dump at the next block like Cancel: exit code 130, and
    // an earlier file of that name is left as it was, as the window leaves
    // it.
    void interrupt_cancels_a_dump()
    {
        MountedReader slow(WSC_VIRTUAL_READER,
                           {"--rom", path("sample.ws"), "--link", "usb-fs", "--label", "WSC2"});
        QVERIFY(slow.ok());
        const QByteArray earlier = random_bytes(65536, 3);
        QVERIFY(write_file(path("cut.ws"), earlier));
        QProcess cli;
        start_cli(cli, {"dump", path("cut.ws"), "--size", "128M", "--force", "--reader",
                        slow.file_path("mnt")});
        // Progress on a pipe comes as plain lines; the first one follows the
        // first block.
        cli.setReadChannel(QProcess::StandardError);
        QByteArray err;
        while (!err.contains('%') && cli.waitForReadyRead(20000))
            err += cli.readAllStandardError();
        QVERIFY2(err.contains('%'), err.constData());
        QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        err += cli.readAllStandardError();
        QVERIFY2(cli.exitCode() == 130, err.constData());
        QVERIFY2(err.contains("stopping at the next block"), err.constData());
        const QByteArray out = cli.readAllStandardOutput();
        QVERIFY2(out.contains("Cancelled by the user.\n") && out.contains(">Operation failure."),
                 out.constData());
        QVERIFY(read_file(path("cut.ws")) == earlier);
        QCOMPARE(QDir(files_.path()).entryList({"cut.ws*"}, QDir::Files | QDir::Hidden).size(), 1);
    }

    // The chip erase cannot be cut short: a second Ctrl-C says so, and the
    // run stops when the erase ends, before anything is programmed.
    void second_interrupt_during_erase_explains()
    {
        MountedReader erasing(WSC_VIRTUAL_READER,
                              {"--rom", path("sample.ws"), "--erase-time", "2", "--label", "WSC3"});
        QVERIFY(erasing.ok());
        QProcess cli;
        start_cli(cli, {"flash", path("image.ws"), "--yes", "--reader", erasing.file_path("mnt")});
        QByteArray out;
        while (!out.contains("Eraseing rewriteable cartridge") && cli.waitForReadyRead(20000))
            out += cli.readAllStandardOutput();
        QVERIFY2(out.contains("Eraseing rewriteable cartridge"), out.constData());
        QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
        QTest::qWait(200);
        QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 130);
        const QByteArray err = cli.readAllStandardError();
        QVERIFY2(err.contains("the run stops after it"), err.constData());
        QVERIFY2(err.contains("cannot be stopped now"), err.constData());
        out += cli.readAllStandardOutput();
        QVERIFY(out.contains("Eraseing finished, time : "));
        QVERIFY2(out.contains("nothing was programmed.") && !out.contains("Start flashing"),
                 out.constData());
        QVERIFY(out.contains(">Operation failure."));
    }

    // An output that goes away never ends a run: a flash whose standard
    // output or standard error is closed half-way programs the whole image;
    // lost standard output (closed, or a full disk under --json) fails the
    // run once it has ended, with a line on stderr; lost stderr changes
    // nothing. Run from bash, as a user's pipeline runs it.
    void lost_output_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("redirection");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<bool>("noted");

        const QStringList flash{"flash", "@/image.ws", "--verify", "--yes"};
        const QStringList check{"check", "@/sample.ws", "--no-dat-folder"};
        QTest::newRow("flash, stdout closed early") << flash << "| head -n 4" << 1 << true;
        QTest::newRow("flash, stderr closed early")
            << flash << "2>&1 >/dev/null | head -c 1" << 0 << false;
        QTest::newRow("--json to a full disk")
            << check + QStringList{"--json"} << "> /dev/full" << 1 << true;
        QTest::newRow("no stdout at all") << check << ">&-" << 1 << true;
    }
    void lost_output()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, redirection);
        QFETCH(int, exit_code);
        QFETCH(bool, noted);
        std::unique_ptr<MountedReader> flashed;
        if (args.first() == "flash") {
            // An erase that lasts: head has gone before the programming.
            flashed = std::make_unique<MountedReader>(
                WSC_VIRTUAL_READER,
                QStringList{"--rom", path("sample.ws"), "--erase-time", "1", "--label", "WSC7"});
            QVERIFY(flashed->ok());
            args << "--reader" << flashed->mount_point();
        }
        QFile::remove(path("status"));
        QProcess shell;
        QProcessEnvironment env = headless();
        env.insert("STATUS", path("status"));
        shell.setProcessEnvironment(env);
        // bash reports a death by signal N as 128 + N.
        shell.start("bash", QStringList{"-c",
                                        "\"$0\" \"$@\" " + redirection +
                                            "; echo \"${PIPESTATUS[0]}\" > \"$STATUS\"",
                                        english_cli} +
                                expand(args));
        QVERIFY(shell.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(shell.readAllStandardError());
        QCOMPARE(read_file(path("status")).trimmed().toInt(), exit_code);
        QCOMPARE(err.contains("Can not write to standard output; the run went on without it"),
                 noted);
        if (flashed) {
            const QStringList dump{"dump",     "@/lost-output.ws",    "--size", "4M", "--force",
                                   "--reader", flashed->mount_point()};
            run(dump);
            QVERIFY(read_file(path("lost-output.ws")) == read_file(path("image.ws")));
        }
    }

    // The operations' lines come in the window's language; the command
    // line's own stay English.
    void speaks_the_language_of_the_catalogue_beside_it()
    {
        // Takes the expected texts from the catalogue itself, so a reworded translation does not
        // break the test.
        QTranslator chinese;
        QVERIFY(chinese.load(path("chinese/deroruv_chs.qm")));
        const QString start = chinese.translate("ReadROMThread", "Start dumping,please wait");
        const QString success = chinese.translate("TabWSC", ">Success!");
        // translate() gives an empty string for an unknown text, and every output contains an
        // empty string, so the check below would pass without proving anything.
        QVERIFY(!start.isEmpty() && !success.isEmpty());
        const Run r =
            run({"dump", "@/chinese.ws", "--size", "4M", "--reader", "@MNT"}, chinese_cli);
        QCOMPARE(r.exit_code, 0);
        QVERIFY2(r.out.contains(start) && r.out.contains(success), qPrintable(r.out));
        QVERIFY(!r.out.contains("Start dumping,please wait"));
    }

    // ldd also lists libraries pulled in by other libraries, so an indirect link to Qt Gui or
    // Widgets would show. Finding Qt5Core first proves that ldd gave a real listing.
    void links_qt_core_only()
    {
        QProcess ldd;
        ldd.start("ldd", {DERORUV_CLI});
        QVERIFY(ldd.waitForFinished());
        const QByteArray libs = ldd.readAllStandardOutput();
        QVERIFY(libs.contains("libQt5Core"));
        QVERIFY2(!libs.contains("libQt5Gui") && !libs.contains("libQt5Widgets"), libs.constData());
    }

    // The general help and the help of single commands must each carry the exit code table and end
    // with 0.
    void help_lists_exit_codes()
    {
        for (const QStringList &args : {QStringList{"--help"}, QStringList{"dump", "--help"},
                                        QStringList{"update", "--help"}}) {
            const Run r = run(args);
            QCOMPARE(r.exit_code, 0);
            QVERIFY(r.out.contains("3  no reader found"));
        }
    }
};

// Uses QCoreApplication, so the test itself needs no display either. The class is defined in this
// source file, so the moc output has to be included below it.
QTEST_GUILESS_MAIN(CliTest)
#include "cli_test.moc"
