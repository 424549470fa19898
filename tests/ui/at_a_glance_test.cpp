// How a run ended is in view without scrolling, in every language the
// program speaks: after a verified dump, a dump no DAT knows, a failed dump,
// a FLASH cut short (what the cartridge holds then) and Info, the console
// shows the run's result line and its verdict, the summary line says it in
// words, and the window fits a 1024x600 screen
// with a title bar. With DERORUV_SCREENSHOTS=<folder> set, each window is
// also saved there as a PNG to be looked at.
#include "TabDialog.h"
#include "checks/hashes.h"
#include "support/command_hook.h"
#include "support/console_paragraphs.h"
#include "support/dat_writer.h"
#include "support/info_run.h"
#include "support/reader_rig.h"
#include "support/reader_volume.h"
#include "support/worker_run.h"
#include "ui/TabWSC.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTranslator>
#include <QtTest>

namespace {

// The largest window a 1024x600 screen shows whole under a title bar.
constexpr int kScreenWidth = 1024;
constexpr int kUsableHeight = 600 - 40;
// A desktop's usual text size (the platform the tests run on picks a
// larger one).
constexpr int kDesktopPoints = 9;

enum class Scene { VerifiedDump, DumpInNoDat, FailedDump, CutShortFlash, Info };

// The data folder, with a DAT that knows the sample cartridge or only
// another one.
struct DataFolder {
    QTemporaryDir home;
    explicit DataFolder(bool knows_the_cartridge)
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const QString dat =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("dat");
        QDir().mkpath(dat);
        const std::vector<uint8_t> rom = sample_rom::generate(knows_the_cartridge ? 2 : 3);
        const checks::Digests d = checks::hash_buffer(
            std::string_view(reinterpret_cast<const char *>(rom.data()), rom.size()));
        QFile file(dat + "/homebrew.dat");
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(write_dat(
            DatForm::Clrmamepro, "Homebrew", "1",
            {{"Sample Homebrew", "Sample.ws", d.size, d.crc32, "", checks::to_hex(d.sha1), ""}})));
    }
    ~DataFolder() { qunsetenv("XDG_DATA_HOME"); }
};

// Whether the console's paragraph `text` (the last one of that text) lies
// wholly inside its view.
bool in_view(TabWSC &tab, const QString &text)
{
    auto *console = tab.findChild<QTextEdit *>("console");
    QTextBlock found;
    for (QTextBlock b = console->document()->begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            found = b;
    if (!found.isValid())
        return false;
    QTextCursor at(found);
    const QRect top = console->cursorRect(at);
    at.movePosition(QTextCursor::EndOfBlock);
    const QRect bottom = console->cursorRect(at);
    const QRect view = console->viewport()->rect();
    return view.contains(top) && view.contains(bottom);
}

} // namespace

Q_DECLARE_METATYPE(Scene)

class TestAtAGlance : public QObject {
    Q_OBJECT
  private slots:
    void the_ending_is_in_view_data()
    {
        QTest::addColumn<QString>("language"); // "" English, else a catalogue
        QTest::addColumn<Scene>("scene");
        const std::pair<const char *, Scene> scenes[] = {{"verified dump", Scene::VerifiedDump},
                                                         {"dump in no DAT", Scene::DumpInNoDat},
                                                         {"failed dump", Scene::FailedDump},
                                                         {"FLASH cut short", Scene::CutShortFlash},
                                                         {"Info", Scene::Info}};
        for (const char *language : {"", "deroruv_chs", "deroruv_jpn"})
            for (const auto &[name, scene] : scenes)
                QTest::addRow("%s %s", *language ? language : "english", name)
                    << QString(language) << scene;
    }
    void the_ending_is_in_view()
    {
        QFETCH(QString, language);
        QFETCH(Scene, scene);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), kDesktopPoints));
        QTranslator translator;
        if (!language.isEmpty()) {
            QVERIFY(translator.load(language, DERORUV_QM_DIR));
            QCoreApplication::installTranslator(&translator);
        }
        const auto tr = [](const char *text) {
            return QCoreApplication::translate("TabWSC", text);
        };
        DataFolder data(scene == Scene::VerifiedDump);
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(2);
        if (scene == Scene::FailedDump)
            options.faults.unplug_after_commands = 8;
        // A short erase: each poll of its status costs real time.
        if (scene == Scene::CutShortFlash)
            options.cartridge.erase_time_us = 50'000;
        ReaderRig rig(options);
        // The reader goes away after the third block is programmed.
        if (scene == Scene::CutShortFlash)
            hook_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader), [&rig] {
                if (rig.commands(kOpProgramStable).size() == 3) {
                    ReaderFaults faults;
                    faults.unplug_after_commands = rig.reader->counters().command_files;
                    rig.reader->set_faults(faults);
                }
            });
        QTemporaryDir dir;
        TabDialog window(rig.setup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TabWSC &tab = *window.findChild<TabWSC *>();

        QString verdict;
        if (scene == Scene::Info) {
            run_info(tab);
            verdict = paragraphs(tab).filter(QRegularExpression("0xB1F0")).value(0);
        } else {
            const bool flash = scene == Scene::CutShortFlash;
            if (flash) {
                QVERIFY(write_file(dir.filePath("image.ws"), random_bytes(8 * kBlock, 5)));
                set_next_file_name(dir.filePath("image.ws"));
                tab.push_write_flash();
            } else {
                set_next_file_name(dir.filePath("game.ws"));
                tab.push_read_rom();
            }
            QTRY_VERIFY_WITH_TIMEOUT(
                !tab.busy() && tab.findChild<QPushButton *>("dumpButton")->isEnabled(), 30000);
            const QStringList lines = paragraphs(tab);
            const QString result =
                scene == Scene::FailedDump || flash ? tr(">Operation failure.") : tr(">Success!");
            QVERIFY2(in_view(tab, result), qPrintable(lines.join('\n')));
            // Before the result: the verdict (or the failure's reason), then
            // the report's line (or the discarded file's).
            verdict = lines.value(lines.lastIndexOf(result) - 2);
        }
        QVERIFY2(!verdict.isEmpty(), qPrintable(paragraphs(tab).join('\n')));
        QVERIFY2(in_view(tab, verdict), qPrintable(verdict));
        const QString summary = tab.findChild<QLabel *>("runSummary")->toolTip();
        QVERIFY(!summary.isEmpty());
        // A FLASH cut short says what the cartridge holds, in the summary too.
        if (scene == Scene::CutShortFlash) {
            QVERIFY2(summary.contains("3") && summary.contains("8"), qPrintable(summary));
            if (language.isEmpty())
                QCOMPARE(summary, QString("FLASH: failure — Device no response. (3 of 8 blocks "
                                          "programmed)"));
        }
        QVERIFY(tab.findChild<QLabel *>("runSummary")->isVisible());
        const QSize frame = window.frameGeometry().size();
        QVERIFY2(frame.width() <= kScreenWidth && frame.height() <= kUsableHeight,
                 qPrintable(QString("%1x%2").arg(frame.width()).arg(frame.height())));

        const QString shots = qEnvironmentVariable("DERORUV_SCREENSHOTS");
        if (!shots.isEmpty())
            window.grab().save(
                QDir(shots).filePath(QString(QTest::currentDataTag()).replace(' ', '-') + ".png"));
        QCoreApplication::removeTranslator(&translator);
    }
};

QTEST_MAIN(TestAtAGlance)
#include "at_a_glance_test.moc"
