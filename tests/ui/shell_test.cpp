// Start-up and the main window: which translation is chosen, the style, the
// window's title and tabs, and that Escape ends the program like closing.
#include "TabAbout.h"
#include "TabDialog.h"
#include "build_info.h"
#include "startup.h"
#include "ui/TabWSC.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <vector>

// Lets a Translation travel through addColumn() and QFETCH, which carry values as meta types. The
// macro must stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Translation)

namespace {

// Places a catalogue in `dir`: "valid" copies the one the build made,
// "garbage" writes bytes that are no catalogue, "" leaves it absent.
void place(const QString &dir, const QString &file, const QString &kind)
{
    // QVERIFY returns from place() only, so a failed copy marks the row as failed while
    // translation_choice() still runs on.
    if (kind == "valid")
        QVERIFY(QFile::copy(QStringLiteral(DERORUV_QM_DIR "/") + file, dir + "/" + file));
    if (kind == "garbage") {
        QFile f(dir + "/" + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a translation catalogue\n");
    }
}

} // namespace

// The tests share one QApplication, and its style outlives the test that sets it. Qt Test runs the
// slots in the order of declaration, so no test placed before fusion_beats_style_option() may call
// prepare_application().
class TestShell : public QObject {
    Q_OBJECT
  private slots:
    // The file dialog's "Look in:" shows whether Qt's own catalogue of the
    // same language came with the program's.
    void translation_choice_data()
    {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("japanese");
        QTest::addColumn<Translation>("chosen");
        QTest::addColumn<QString>("aboutTab");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("both: Chinese") << "valid"
                                       << "valid" << Translation::Chinese << "关于"
                                       << "查找范围：";
        QTest::newRow("Chinese only") << "valid"
                                      << "" << Translation::Chinese << "关于"
                                      << "查找范围：";
        QTest::newRow("Japanese only") << ""
                                       << "valid" << Translation::Japanese << "バージョン情報"
                                       << "アドレス:";
        QTest::newRow("neither: English") << ""
                                          << "" << Translation::None << "About"
                                          << "Look in:";
        // The choice rests on the file being there, not on its loading. Garbage therefore still
        // yields Translation::Chinese, the texts stay English, and the valid Japanese catalogue is
        // not used instead.
        QTest::newRow("invalid Chinese beats valid Japanese: English")
            << "garbage"
            << "valid" << Translation::Chinese << "About"
            << "Look in:";
    }
    void translation_choice()
    {
        QFETCH(QString, chinese);
        QFETCH(QString, japanese);
        QFETCH(Translation, chosen);
        QFETCH(QString, aboutTab);
        QFETCH(QString, lookIn);
        QTemporaryDir dir;
        place(dir.path(), "deroruv_chs.qm", chinese);
        place(dir.path(), "deroruv_jpn.qm", japanese);

        QTranslator translator; // both uninstall themselves when they go
        QTranslator toolkit;
        QCOMPARE(install_translation(translator, dir.path()), chosen);
        // Installing Qt's own catalogue should report success exactly in the rows whose "Look in:"
        // text is translated, so lookIn gives the expected result here too.
        QCOMPARE(install_toolkit_translation(toolkit, translator, chosen, dir.path()),
                 lookIn != "Look in:");
        TabDialog window;
        auto *tabs = window.findChild<QTabWidget *>();
        QCOMPARE(tabs->tabText(1), aboutTab);
        // translate() returns the source text when no installed catalogue has it, which is why the
        // rows without a usable catalogue expect "Look in:".
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    }

    void fusion_beats_style_option()
    {
        // main() of this test passes "-style windows", as a user might.
        QCOMPARE(QApplication::style()->objectName(), QString("windows"));
        // Whatever prepare_application() loads into these two goes when they are destroyed at the
        // end of the test, so the window tests further down still find English texts such as
        // "About". The fusion style stays in force for them.
        QTranslator translator;
        QTranslator toolkit;
        prepare_application(translator, toolkit);
        QCOMPARE(QApplication::style()->objectName(), QString("fusion"));
    }

    void build_date_has_one_space_data()
    {
        QTest::addColumn<QString>("compiler_date");
        QTest::addColumn<QString>("shown");
        // The compiler's __DATE__ pads a one-digit day with a space, hence the two spaces before
        // the 1. The second row checks that a date without padding is left as it is.
        QTest::newRow("one-digit day") << "Feb  1 2020"
                                       << "Feb 1 2020";
        QTest::newRow("two-digit day") << "Feb 10 2020"
                                       << "Feb 10 2020";
    }
    void build_date_has_one_space()
    {
        QFETCH(QString, compiler_date);
        QFETCH(QString, shown);
        QCOMPARE(normalised_date(compiler_date.toLatin1().constData()), shown);
    }

    void window_title_ends_with_build_date()
    {
        TabDialog window;
        QCOMPARE(window.windowTitle(), "Halvo Driver 1.0 build - " + build_date());
        // The comparison above uses build_date() for its expected text, so it would accept a
        // doubled space coming from there. This pattern asks for single spaces and a day without a
        // leading zero: "Feb 1 2020" matches, "Feb  1 2020" does not.
        QVERIFY2(
            QRegularExpression("^Halvo Driver 1\\.0 build - [A-Z][a-z]{2} [1-9][0-9]? [0-9]{4}$")
                .match(window.windowTitle())
                .hasMatch(),
            qPrintable(window.windowTitle()));
    }

    void tabs_in_order()
    {
        TabDialog window;
        auto *tabs = window.findChild<QTabWidget *>();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QString("WSC"));
        QVERIFY(qobject_cast<TabWSC *>(tabs->widget(0)));
        QCOMPARE(tabs->tabText(1), QString("About"));
        QVERIFY(qobject_cast<TabAbout *>(tabs->widget(1)));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void about_page()
    {
        TabAbout page;
        QCOMPARE(page.findChild<QGroupBox *>()->title(), QString("Halvo Cartridge Driver/Dumper"));
        // The labels are told apart by position alone, so adding or moving one on the page shifts
        // the indexes used below.
        const QList<QLabel *> labels = page.findChildren<QLabel *>();
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels[0]->text(), QString("Wonderswan Cartridge Dumper"));
        QCOMPARE(labels[1]->text(), QString("Web site: <a href=\"%1\">%1</a>").arg(web_address()));
        QVERIFY(labels[1]->openExternalLinks());
        QCOMPARE(labels[2]->text(),
                 QString("This program and device, called set, enables to:\n"
                         "- make game backups from owned cartridges and play them on PC,\n"
                         "- transfer game saves between cartridge and PC,\n"
                         "- test written by yourself games directly on console \n"
                         "  (rewritable cartridge required).\n"));
        QVERIFY2(labels[3]->text().contains("GNU General Public License, version 3 or later"),
                 qPrintable(labels[3]->text()));
        QVERIFY(labels[3]->openExternalLinks());
    }

    // The About page links the README and the licence where the build and an
    // installation put them beside the executable, not a placeholder.
    void about_links_open_the_documentation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("README") << "README.md";
        QTest::newRow("licence") << "LICENSE";
        QTest::newRow("notices") << "THIRD-PARTY-NOTICES.md";
    }
    void about_links_open_the_documentation()
    {
        QFETCH(QString, name);
        const QUrl link = documentation_file(QStringLiteral(DERORUV_PROGRAM_DIR), name);
        QVERIFY(link.isLocalFile());
        QVERIFY2(QFileInfo::exists(link.toLocalFile()), qPrintable(link.toString()));
        QVERIFY(!web_address().contains("example.org"));
        QVERIFY(web_address().endsWith("/share/doc/deroruv/README.md"));
    }

    // A portable folder holds the documentation beside the program.
    void about_links_the_readme_beside_a_portable_program()
    {
        QTemporaryDir portable;
        // An empty file will do, since only its path is compared.
        QFile readme(portable.filePath("README.md"));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.close();
        QCOMPARE(documentation_file(portable.path(), "README.md").toLocalFile(),
                 portable.filePath("README.md"));
    }

    // The event loop ends (the program would exit with 0) either way.
    void closing_ends_the_program_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }
    void closing_ends_the_program()
    {
        QFETCH(bool, escape);
        TabDialog window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The lambda runs only once exec() below handles events, so the window closes inside the
        // loop whose end is being tested. Its captures by reference stay valid because exec()
        // returns before this function does.
        QTimer::singleShot(0, &window, [&] {
            if (escape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                window.close();
        });
        // Guards against a loop that never ends; not a measure of speed.
        QTimer guard;
        guard.setSingleShot(true);
        // Closing the last window makes exec() return 0, while the guard makes it return 1. A
        // window that ignores Escape thus fails the comparison after 10 seconds.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!window.isVisible());
    }
};

int main(int argc, char *argv[])
{
    static char style[] = "-style";
    static char windows[] = "windows";
    // QApplication refers to count and to this array for as long as it lives, so both are declared
    // before app. The two added strings are static char arrays because the list holds pointers to
    // writable characters.
    std::vector<char *> args(argv, argv + argc);
    args.push_back(style);
    args.push_back(windows);
    // Taken before the terminating null is added, so that it counts arguments alone: a start
    // without options gives 3, with four entries in args. The last push_back() comes before
    // args.data() is handed out, because growing the vector could move the array.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    TestShell test;
    // QApplication has by now removed the style option it recognised and lowered count, from 3 to
    // 1 in a start without options, so Qt Test does not meet an option it does not know.
    return QTest::qExec(&test, count, args.data());
}

#include "shell_test.moc"
