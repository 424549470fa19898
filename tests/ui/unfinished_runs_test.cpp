// A FLASH or Write RAM killed in the middle (SIGKILL: no ending runs) leaves
// its note in the data folder; the next start of the window or of
// deroruv-cli tells it once, whichever program was killed, and a run that
// ends in any way the program sees leaves none. The window runs in a child
// process (this executable started again), so that it can be killed; the
// reader is the FUSE-mounted virtual reader in the test's own mounts.
#include "support/console_paragraphs.h"
#include "support/mounted_reader.h"
#include "support/worker_run.h"
#include "ui/SettingWSC.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <signal.h>

namespace {

// Set in the window's child process: the operation to start, and its file.
constexpr char kChildOperation[] = "DERORUV_TEST_WINDOW_RUNS";
constexpr char kChildFile[] = "DERORUV_TEST_WINDOW_FILE";
constexpr int kSaveSize = 524288; // 4 Mbit of SRAM, header save code 5
constexpr uint8_t kSaveCode4Mbit = 0x05;

// The window in this process, as the child runs it: starts the operation
// with the file chosen, as a user would, and runs until it is killed.
int window_child(const QByteArray &operation, const QString &file)
{
    TabWSC tab(native_reader_setup());
    set_next_file_name(file);
    if (operation == "flash") {
        set_next_choice(1); // Erase and FLASH
        tab.push_write_flash();
    } else {
        tab.findChild<SettingWSC *>("settings")->selectRamSize(kSaveSize);
        tab.push_write_ram();
    }
    return QCoreApplication::exec();
}

// The notes in the data folder, whole (a note is written under another name
// first and takes its own once it is complete).
QStringList notes_in(const QString &data_home)
{
    return QDir(data_home + "/deroruv/unfinished").entryList({"*.json"}, QDir::Files);
}

// What a note of `operation` on `file` says, whatever its date.
QRegularExpression note_words(const QString &operation, const QString &file)
{
    const QString date = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d");
    const QString what =
        operation == "flash"
            ? "The last FLASH did not finish \\(started " + date + ", image " +
                  QRegularExpression::escape(file) +
                  "\\): the cartridge is likely partly programmed\\. FLASH it again\\."
            : "The last Write RAM did not finish \\(started " + date + ", save " +
                  QRegularExpression::escape(file) +
                  "\\): the cartridge's save is likely partly written\\. Restore it from the "
                  "backup .*/save-backups/save-[0-9-]+\\.sav with Write RAM, or write the save "
                  "again\\.";
    return QRegularExpression("^" + what + "$");
}

int matching(const QStringList &lines, const QRegularExpression &words)
{
    int n = 0;
    for (const QString &line : lines)
        n += words.match(line).hasMatch();
    return n;
}

} // namespace

class TestUnfinishedRuns : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir files_;
    std::unique_ptr<MountedReader> reader_;
    QString data_home_;
    // A copy of deroruv-cli without a catalogue beside it: it speaks English.
    QString cli_ = files_.filePath("english/deroruv-cli");

    QString path(const QString &name) const { return files_.filePath(name); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_home_);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    // The lines of deroruv-cli readers on stderr, and its JSON object.
    QStringList cli_start(QJsonObject *json)
    {
        QProcess cli;
        cli.setProcessEnvironment(environment());
        cli.start(cli_, {"readers", "--json"});
        if (!cli.waitForFinished(30000))
            return {"(deroruv-cli did not end)"};
        *json = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        QStringList lines;
        for (QString line : QString::fromUtf8(cli.readAllStandardError()).split('\n'))
            lines << line.remove(QRegularExpression("^deroruv-cli: "));
        return lines;
    }
    // The window's console after its start.
    QStringList window_start()
    {
        qputenv("XDG_DATA_HOME", data_home_.toLocal8Bit());
        TabWSC tab(native_reader_setup());
        return paragraphs(tab);
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(files_.filePath("english")) && QFile::copy(DERORUV_CLI, cli_));
        // A 4 Mbit game with 4 Mbit of SRAM; FLASH writes it again, so the
        // header a Write RAM reads still names the save memory.
        QVERIFY(write_file(path("game.ws"), sample_rom::generate(0x02, kSaveCode4Mbit)));
        QVERIFY(QFile::copy(path("game.ws"), path("image.ws")));
        QVERIFY(write_file(path("new.sav"), random_bytes(kSaveSize, 4)));
    }
    // A reader of its own for each case: one killed in the middle of its
    // erase leaves the chip erasing for a while.
    void init()
    {
        // A slow erase and a slow link: a run goes on long enough to be
        // killed in the middle.
        reader_ = std::make_unique<MountedReader>(
            WSC_VIRTUAL_READER,
            QStringList{"--rom", path("game.ws"), "--flash", "01:7E", "--erase-time", "3", "--sram",
                        QString::number(kSaveSize), "--link", "usb-fs"});
        QVERIFY2(reader_->ok(), reader_->error());
    }
    void cleanup() { reader_.reset(); }

    void killed_run_is_told_once_at_the_next_start_data()
    {
        QTest::addColumn<QString>("killed"); // the program killed in the middle
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("teller"); // the program started next
        QTest::newRow("window FLASH, window") << "window"
                                              << "flash"
                                              << "window";
        QTest::newRow("window Write RAM, deroruv-cli") << "window"
                                                       << "write-ram"
                                                       << "cli";
        QTest::newRow("deroruv-cli flash, window") << "cli"
                                                   << "flash"
                                                   << "window";
        QTest::newRow("deroruv-cli write-save, deroruv-cli") << "cli"
                                                             << "write-ram"
                                                             << "cli";
    }
    void killed_run_is_told_once_at_the_next_start()
    {
        QFETCH(QString, killed);
        QFETCH(QString, operation);
        QFETCH(QString, teller);
        QTemporaryDir data;
        data_home_ = data.path();
        const QString file = path(operation == "flash" ? "image.ws" : "new.sav");

        QProcess run;
        QProcessEnvironment env = environment();
        if (killed == "window") {
            env.insert(kChildOperation, operation);
            env.insert(kChildFile, file);
            run.setProcessEnvironment(env);
            run.start(QCoreApplication::applicationFilePath(), QStringList());
        } else {
            run.setProcessEnvironment(env);
            run.start(cli_, operation == "flash" ? QStringList{"flash", file, "--yes"}
                                                 : QStringList{"write-save", file});
        }
        QTRY_VERIFY_WITH_TIMEOUT(!notes_in(data_home_).isEmpty(), 20000);
        QCOMPARE(::kill(pid_t(run.processId()), SIGKILL), 0);
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(notes_in(data_home_).size(), 1);

        const QRegularExpression words = note_words(operation, file);
        QJsonObject json;
        const QStringList first = teller == "window" ? window_start() : cli_start(&json);
        QVERIFY2(matching(first, words) == 1, qPrintable(first.join('\n')));
        if (teller == "cli") {
            const QJsonArray told = json["unfinished"].toArray();
            QCOMPARE(told.size(), 1);
            QCOMPARE(told[0]["operation"].toString(), operation);
            QCOMPARE(told[0]["file"].toString(), file);
            QVERIFY(words.match(told[0]["words"].toString()).hasMatch());
        }
        QVERIFY(notes_in(data_home_).isEmpty());
        // Told once: neither program tells it again.
        QCOMPARE(matching(window_start(), words), 0);
        QCOMPARE(matching(cli_start(&json), words), 0);
        QVERIFY(!json.contains("unfinished"));
    }

    // A run that ends, whatever its end, leaves no note; one held by a
    // program still running is not told by another.
    void a_run_that_ends_leaves_no_note()
    {
        QTemporaryDir data;
        data_home_ = data.path();
        QProcess cli;
        cli.setProcessEnvironment(environment());
        cli.start(cli_, {"flash", path("image.ws"), "--yes"});
        QTRY_VERIFY2_WITH_TIMEOUT(!notes_in(data_home_).isEmpty(),
                                  cli.readAllStandardOutput() + cli.readAllStandardError(), 20000);
        QJsonObject json;
        QCOMPARE(matching(window_start(), note_words("flash", path("image.ws"))), 0);
        QCOMPARE(matching(cli_start(&json), note_words("flash", path("image.ws"))), 0);
        QCOMPARE(notes_in(data_home_).size(), 1);
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(notes_in(data_home_).isEmpty());

        // Cancelled by SIGINT during the erase: a failure that the program sees.
        cli.start(cli_, {"flash", path("image.ws"), "--yes"});
        QTRY_VERIFY2_WITH_TIMEOUT(!notes_in(data_home_).isEmpty(),
                                  cli.readAllStandardOutput() + cli.readAllStandardError(), 20000);
        QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 130);
        QVERIFY(notes_in(data_home_).isEmpty());

        // The window's Write RAM to its end.
        qputenv("XDG_DATA_HOME", data_home_.toLocal8Bit());
        TabWSC tab(native_reader_setup());
        tab.findChild<SettingWSC *>("settings")->selectRamSize(kSaveSize);
        set_next_file_name(path("new.sav"));
        tab.push_write_ram();
        QTRY_VERIFY_WITH_TIMEOUT(paragraphs(tab).contains(">Success!"), 60000);
        QTRY_VERIFY(!tab.busy());
        QVERIFY(notes_in(data_home_).isEmpty());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The window's data folder is named after its executable, deroruv.
    QCoreApplication::setApplicationName("deroruv");
    const QByteArray operation = qgetenv(kChildOperation);
    if (!operation.isEmpty())
        return window_child(operation, qEnvironmentVariable(kChildFile));
    TestUnfinishedRuns test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "unfinished_runs_test.moc"
