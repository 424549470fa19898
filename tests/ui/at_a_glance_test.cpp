// How a run ended is in view without scrolling, in every language the
// program speaks: after a verified dump, a dump no DAT knows, a failed dump,
// a FLASH cut short (what the cartridge holds then) and Info, the console
// shows the run's result line and its verdict, the summary line says it in
// words, whole, the window fits a 1024x600 screen with a title bar, and no
// text of any control is cut off. CTest runs it at scale 1 and 2
// (QT_SCALE_FACTOR). With DERORUV_SCREENSHOTS=<folder> set, each window is
// also saved there as a PNG to be looked at (NAME.png, at scale 2
// NAME@2x.png).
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
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleOptionComboBox>
#include <QTabBar>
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

// The least room a layout gives `w`. A tab bar's own least room counts the
// scroll buttons it shows when its tabs do not fit: its tabs are checked
// instead.
QSize least_room(QWidget *w)
{
    if (qobject_cast<QTabBar *>(w))
        return QSize();
    QSize least = w->minimumSize();
    const QSizePolicy policy = w->sizePolicy();
    if (policy.horizontalPolicy() != QSizePolicy::Ignored)
        least.setWidth(qMax(least.width(), w->minimumSizeHint().width()));
    if (policy.verticalPolicy() != QSizePolicy::Ignored)
        least.setHeight(qMax(least.height(), w->minimumSizeHint().height()));
    return least;
}

// The visible controls of `window` whose text does not fit them, each with
// the room it has and the room its text needs.
QStringList cut_off(QWidget *window)
{
    QStringList cut;
    const auto check = [&](QWidget *w, const QString &text, QSize has, QSize needs) {
        if (has.width() < needs.width() || has.height() < needs.height())
            cut << QString("%1 \"%2\": %3x%4 for %5x%6")
                       .arg(w->objectName(), text)
                       .arg(has.width())
                       .arg(has.height())
                       .arg(needs.width())
                       .arg(needs.height());
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        // Squeezed below the room it asks for (the console's lines, a
        // group's controls).
        check(w, QString(), w->size(), least_room(w));
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // A label that wraps needs the height of its lines at its width.
            const QSize needs = label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                                  : label->sizeHint();
            check(w, label->text(), label->size(), needs);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            check(w, button->text(), button->size(), button->sizeHint());
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            check(w, box->title(), box->size(),
                  QSize(box->fontMetrics().horizontalAdvance(box->title()), 0));
        } else if (auto *choice = qobject_cast<QComboBox *>(w)) {
            // Every item it lists fits where it shows the current one.
            QStyleOptionComboBox option;
            option.initFrom(choice);
            const QRect field = choice->style()->subControlRect(
                QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, choice);
            for (int i = 0; i < choice->count(); ++i)
                check(w, choice->itemText(i), field.size(),
                      QSize(choice->fontMetrics().horizontalAdvance(choice->itemText(i)), 0));
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                check(w, tabs->tabText(i), tabs->tabRect(i).size(),
                      QSize(tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)), 0));
        }
    }
    return cut;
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
        // The scale CTest asks for is the one shown.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(window.devicePixelRatioF(),
                     qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());

        QString verdict;
        if (scene == Scene::Info) {
            run_info(tab);
            // The line with the stored checksum, Info's last but the separator.
            const std::vector<uint8_t> &rom = options.cartridge.rom;
            const QString sum = QString::number(rom[rom.size() - 1] << 8 | rom[rom.size() - 2], 16);
            verdict = paragraphs(tab)
                          .filter(QRegularExpression("0x" + sum,
                                                     QRegularExpression::CaseInsensitiveOption))
                          .value(0);
        } else {
            const bool flash = scene == Scene::CutShortFlash;
            if (flash) {
                QVERIFY(write_file(dir.filePath("image.ws"), random_bytes(8 * kBlock, 5)));
                set_next_file_name(dir.filePath("image.ws"));
                set_next_choice(1); // Erase and FLASH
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
        // Once the window has grown to the summary's lines.
        QTRY_VERIFY2(cut_off(&window).isEmpty(), qPrintable(cut_off(&window).join('\n')));
        const QSize frame = window.frameGeometry().size();
        QVERIFY2(frame.width() <= kScreenWidth && frame.height() <= kUsableHeight,
                 qPrintable(QString("%1x%2").arg(frame.width()).arg(frame.height())));

        const QString shots = qEnvironmentVariable("DERORUV_SCREENSHOTS");
        if (!shots.isEmpty()) {
            const QPixmap shot = window.grab();
            const QString scale =
                shot.devicePixelRatio() > 1 ? QString("@%1x").arg(shot.devicePixelRatio()) : "";
            shot.save(QDir(shots).filePath(QString(QTest::currentDataTag()).replace(' ', '-') +
                                           scale + ".png"));
        }
        QCoreApplication::removeTranslator(&translator);
    }
};

QTEST_MAIN(TestAtAGlance)
#include "at_a_glance_test.moc"
