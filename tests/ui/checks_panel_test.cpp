// The checks group of the panel: DATs read from the user's data folder at
// start (a bad one named with its line, the others kept), DATs added for the
// session, checking a file without a reader, and the report setting reaching
// a dump started from the panel.
#include "support/dat_writer.h"
#include "support/worker_run.h"
#include "ui/Console.h"
#include "ui/TabWSC.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <sys/stat.h>

namespace {

QStringList paragraphs(TabWSC &tab)
{
    QStringList out;
    const Console *console = tab.findChild<Console *>("console");
    for (QTextBlock b = console->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

QString label(TabWSC &tab, const char *name)
{
    return tab.findChild<QLabel *>(name)->text();
}

void click(TabWSC &tab, const char *name)
{
    tab.findChild<QPushButton *>(name)->click();
}

bool enabled(TabWSC &tab, const char *name)
{
    return tab.findChild<QPushButton *>(name)->isEnabled();
}

// The DAT folder is read on a thread of its own after the panel is made.
void wait_for_dats(TabWSC &tab)
{
    QTRY_VERIFY_WITH_TIMEOUT(label(tab, "datLabel") != QStringLiteral("loading DATs…"), 60000);
}

void write_text(const QString &path, const std::string &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
}

std::string dat_for(const Bytes &rom, const std::string &game)
{
    const checks::Digests d = checks::hash_buffer(
        std::string_view(reinterpret_cast<const char *>(rom.data()), rom.size()));
    return write_dat(DatForm::Clrmamepro, "Homebrew", "2",
                     {{game, game + ".ws", d.size, d.crc32, "", checks::to_hex(d.sha1), ""}});
}

const std::string kBrokenDat = "<datafile>\n<game name=\"x\">\n<rom name=\"x\" size=\"1\" "
                               "crc=\"zz\"/>\n</game>\n</datafile>\n";

// The user's data folder of one test: nothing is read from or left in the
// real one.
struct DataFolder {
    QTemporaryDir home;
    QString dat;
    DataFolder()
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        dat =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("dat");
    }
    ~DataFolder() { qunsetenv("XDG_DATA_HOME"); }
};

} // namespace

class TestChecksPanel : public QObject {
    Q_OBJECT
  private slots:
    void start_makes_the_dat_folder()
    {
        DataFolder data;
        QVERIFY(!QDir(data.dat).exists());
        ReaderRig rig;
        TabWSC tab(rig.setup());
        wait_for_dats(tab);
        QVERIFY(QDir(data.dat).exists());
        QCOMPARE(label(tab, "folderLabel"), QDir::toNativeSeparators(data.dat));
        QCOMPARE(label(tab, "datLabel"), QString("DAT: 0 files, 0 entries"));
        QCOMPARE(paragraphs(tab), QStringList{"Halvo Driver Series for WS/WSC 1.0 started."});
    }

    void start_reads_the_folder_and_names_a_bad_dat()
    {
        DataFolder data;
        QVERIFY(QDir().mkpath(data.dat));
        const Bytes rom = sample_rom::generate(2);
        write_text(data.dat + "/good.dat", dat_for(rom, "Sample"));
        write_text(data.dat + "/more.xml",
                   write_dat(DatForm::Logiqx, "More", "1", numbered_entries(30)));
        write_text(data.dat + "/broken.xml", kBrokenDat);
        write_text(data.dat + "/notes.txt", "not a DAT");

        ReaderRig rig;

        TabWSC tab(rig.setup());
        wait_for_dats(tab);

        QCOMPARE(label(tab, "datLabel"), QString("DAT: 2 files, 31 entries"));
        const QString broken = QDir::toNativeSeparators(data.dat + "/broken.xml");
        QCOMPARE(paragraphs(tab).mid(0, 2),
                 (QStringList{"Halvo Driver Series for WS/WSC 1.0 started.",
                              "DAT refused: " + broken + ", line 3: bad crc \"zz\""}));

        // The DATs that loaded are used by a file check.
        QTemporaryDir dir;
        const QString file = dir.filePath("sample.ws");
        QVERIFY(write_file(file, rom));
        set_next_file_name(file);
        click(tab, "checkFileButton");
        const QStringList lines = paragraphs(tab);
        QVERIFY(lines.contains("Checking file: " + file));
        QVERIFY2(lines.contains("Verified: Sample (Homebrew, version 2)"),
                 qPrintable(lines.join('\n')));
    }

    void dats_added_for_the_session()
    {
        DataFolder data;
        QTemporaryDir dir;
        write_text(dir.filePath("a.dat"), dat_for(sample_rom::generate(1), "A"));
        write_text(dir.filePath("b.xml"), kBrokenDat);
        ReaderRig rig;
        TabWSC tab(rig.setup());
        wait_for_dats(tab);

        set_next_file_name(dir.filePath("a.dat"));
        click(tab, "addDatButton");
        set_next_file_name(dir.filePath("b.xml"));
        click(tab, "addDatButton");
        set_next_file_name(QString()); // dialog closed: nothing happens
        click(tab, "addDatButton");

        const QStringList lines = paragraphs(tab);
        QVERIFY(lines.contains("DAT loaded: Homebrew (1 entry)"));
        QVERIFY(lines.contains("DAT refused: " + QDir::toNativeSeparators(dir.filePath("b.xml")) +
                               ", line 3: bad crc \"zz\""));
        QCOMPARE(label(tab, "datLabel"), QString("DAT: 1 file, 1 entry"));
        // Nothing was copied into the folder: the next start begins without it.
        QCOMPARE(QDir(data.dat).entryList(QDir::Files), QStringList());
    }

    // The window appears at once, however long the DAT folder takes: it
    // says that the DATs are loading, and a dump started meanwhile waits
    // for them before its verdict.
    void dats_load_while_the_window_is_in_use()
    {
        DataFolder data;
        QVERIFY(QDir().mkpath(data.dat));
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(2);
        const checks::Digests d = checks::hash_buffer(
            std::string_view(reinterpret_cast<const char *>(options.cartridge.rom.data()),
                             options.cartridge.rom.size()));
        // About 27 MB: some time to read, well within the limit.
        std::vector<checks::DatEntry> entries = numbered_entries(100000);
        entries.push_back({"Sample", "Sample.ws", d.size, d.crc32, "", checks::to_hex(d.sha1), ""});
        write_text(data.dat + "/big.dat", write_dat(DatForm::Clrmamepro, "Homebrew", "2", entries));
        write_text(data.dat + "/broken.xml", kBrokenDat);
        ReaderRig rig(options);
        QTemporaryDir dir;

        TabWSC tab(rig.setup());
        QCOMPARE(label(tab, "datLabel"), QStringLiteral("loading DATs…"));
        QVERIFY(!enabled(tab, "checkFileButton") && !enabled(tab, "addDatButton"));
        set_next_file_name(dir.filePath("dump.ws"));
        tab.push_read_rom();
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));

        QTRY_VERIFY_WITH_TIMEOUT(paragraphs(tab).contains(">Success!"), 60000);
        QVERIFY2(paragraphs(tab).contains("Verified: Sample (Homebrew, version 2)"),
                 qPrintable(paragraphs(tab).join('\n')));
        wait_for_dats(tab);
        QCOMPARE(label(tab, "datLabel"), QString("DAT: 1 file, 100001 entries"));
        QVERIFY(enabled(tab, "checkFileButton") && enabled(tab, "addDatButton"));
        // The refusal, said whenever the loading ended, is not among the
        // dump's lines.
        QTRY_VERIFY(paragraphs(tab).filter("broken.xml, line 3").size() == 1);
        const QStringList lines = paragraphs(tab);
        const int refused = lines.indexOf(QRegularExpression(".*broken.xml, line 3.*"));
        const int start = lines.indexOf("Reading data from ROM to file:");
        QVERIFY2(refused < start || refused > lines.indexOf(">Success!"),
                 qPrintable(lines.join('\n')));
    }

    // What no DAT folder should hold is refused briefly, without reading it
    // whole or waiting on it: a big file of NUL bytes, a link to an endless
    // device, a file far too large (sparse: it costs no disk), one long
    // garbage word, a FIFO; the DAT beside them loads.
    void hostile_files_in_the_dat_folder()
    {
        DataFolder data;
        QVERIFY(QDir().mkpath(data.dat));
        write_text(data.dat + "/good.dat", dat_for(sample_rom::generate(1), "A"));
        write_text(data.dat + "/nul.dat", std::string(10 << 20, '\0'));
        QVERIFY(QFile::link("/dev/zero", data.dat + "/zero.dat"));
        QFile sparse(data.dat + "/sparse.dat");
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(3) << 30));
        sparse.close();
        write_text(data.dat + "/garbage.xml", "<" + std::string(10 << 20, 'x') + " ");
        QCOMPARE(mkfifo(QFile::encodeName(data.dat + "/fifo.dat").constData(), 0600), 0);
        ReaderRig rig;

        TabWSC tab(rig.setup());
        wait_for_dats(tab);

        QCOMPARE(label(tab, "datLabel"), QString("DAT: 1 file, 1 entry"));
        const auto refusal = [&data](const char *name) {
            return "DAT refused: " + QDir::toNativeSeparators(data.dat + "/" + name);
        };
        const QStringList expected{
            refusal("garbage.xml") +
                ", line 1: unclosed tag <xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…>",
            refusal("nul.dat") +
                ", line 1: expected \"(\" after ????????????????????????????????????????…",
            refusal("sparse.dat") + ": larger than 64 MB",
            refusal("zero.dat") + ": not a regular file"};
        // The FIFO is no file to the folder's listing: passed over in silence.
        QCOMPARE(paragraphs(tab).mid(1, 4), expected);
    }

    void check_settings_reach_a_dump_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("twice");
        QTest::newRow("defaults: report, one read") << true << false;
        QTest::newRow("no report") << false << false;
        QTest::newRow("read twice") << true << true;
    }
    void check_settings_reach_a_dump()
    {
        QFETCH(bool, report);
        QFETCH(bool, twice);
        DataFolder data;
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(2);
        ReaderRig rig(options);
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        if (!report)
            tab.findChild<QCheckBox *>("reportBox")->setChecked(false);
        tab.findChild<QCheckBox *>("readRomTwiceBox")->setChecked(twice);

        set_next_file_name(dir.filePath("dump.ws"));
        tab.push_read_rom();
        QTRY_VERIFY(paragraphs(tab).contains(">Success!"));

        QCOMPARE(QFileInfo::exists(dir.filePath("dump.ws.report.txt")), report);
        QCOMPARE(QFileInfo::exists(dir.filePath("dump.ws.report.json")), report);
        const QString folder = QDir::toNativeSeparators(data.dat);
        QVERIFY(paragraphs(tab).contains("No DAT loaded (DAT folder: " + folder + ")."));
        QCOMPARE(paragraphs(tab).contains("Read twice: every block read the same both times."),
                 twice);
    }
};

QTEST_MAIN(TestChecksPanel)
#include "checks_panel_test.moc"
