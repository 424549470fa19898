// The operations panel as an operation sees it: what the console, progress
// bar and buttons show after start-up and after each report.
#include "ui/Console.h"
#include "ui/TabWSC.h"
#include "ui/mnemonic.h"

#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

namespace {

// Cancel is left out because it works the other way round: button_state expects it to be off while
// these six are on, and on while they are off.
const QStringList kOperationButtons{"infoButton",  "dumpButton",     "readRamButton",
                                    "flashButton", "writeRamButton", "updateButton"};

// Each Panel builds a fresh tab, so no console text or progress carries over between cases.
// Widgets are looked up by object name, so a name changed in the tab has to change here too.
struct Panel {
    TabWSC tab;
    QPushButton *button(const QString &name) { return tab.findChild<QPushButton *>(name); }
    QProgressBar *progress() { return tab.findChild<QProgressBar *>("progressBar"); }
    Console *console() { return tab.findChild<Console *>("console"); }

    // One entry per console paragraph; a horizontal rule shows as "<hr>".
    QStringList paragraphs()
    {
        // A document has at least one block, so even an empty console yields one entry, an empty
        // string. A rule is told by the property being present on its block, whatever width it
        // holds.
        QStringList out;
        for (QTextBlock b = console()->document()->begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
                out << "<hr>";
            else
                out << b.text();
        }
        return out;
    }
    // "idle" or "busy" when the seven buttons agree on one of them.
    QString button_state()
    {
        // One button out of step clears both flags: with five on and one off, neither stays true
        // and the result is "mixed".
        bool all_on = true, all_off = true;
        for (const QString &name : kOperationButtons) {
            all_on &= button(name)->isEnabled();
            all_off &= !button(name)->isEnabled();
        }
        const bool cancel = button("cancelButton")->isEnabled();
        // Cancel has to oppose the six, so all seven enabled together is "mixed", not "idle".
        if (all_on && !cancel)
            return "idle";
        if (all_off && cancel)
            return "busy";
        return "mixed";
    }
    QString bar()
    {
        // After setProgress(5, 10) this gives "0..10 at 5 (50%)". The bar's text goes in last, so
        // that its percent sign is never scanned for a place marker.
        return QString("%1..%2 at %3 (%4)")
            .arg(progress()->minimum())
            .arg(progress()->maximum())
            .arg(progress()->value())
            .arg(progress()->text());
    }
};

const QString kStarted = "Halvo Driver Series for WS/WSC 1.0 started.";
// How QTextEdit lays out the appended "<hr><br>": an empty paragraph, the
// rule, and the empty line of the line break.
const QStringList kSeparator{"", "<hr>", QString(QChar::LineSeparator)};

} // namespace

// Qt Test runs each private slot as a case, and a slot ending in _data fills the table for the
// case of the same name, which then runs once per row.
class TestTabWSC : public QObject {
    Q_OBJECT
  private slots:
    void starts_idle_with_one_line()
    {
        Panel p;
        QCOMPARE(p.paragraphs(), QStringList{kStarted});
        QCOMPARE(p.bar(), QString("0..1 at 0 (0%)"));
        QCOMPARE(p.button_state(), QString("idle"));
    }

    void buttons_as_labelled_data()
    {
        // The values streamed into a row must follow these columns in order and type, and QFETCH
        // must name the same types.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("Info") << "infoButton"
                              << "Info"
                              << "Show cartridge information!" << false;
        QTest::newRow("Dump") << "dumpButton"
                              << "Dump"
                              << "Dump ROM from cartridge!" << false;
        QTest::newRow("Read RAM") << "readRamButton"
                                  << "Read RAM"
                                  << "Read SRAM from cartridge!" << false;
        QTest::newRow("FLASH") << "flashButton"
                               << "FLASH"
                               << "Flash ROM to a writeable cartridge!" << false;
        QTest::newRow("Write RAM") << "writeRamButton"
                                   << "Write RAM"
                                   << "Write SRAM to cartridge!" << false;
        QTest::newRow("Update") << "updateButton"
                                << "Update"
                                << "Update Firmwaree!" << true;
        QTest::newRow("Cancel") << "cancelButton"
                                << "Cancel"
                                << "" << false;
    }
    void buttons_as_labelled()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(bool, hasIcon);
        Panel p;
        QPushButton *b = p.button(name);
        // QVERIFY leaves the function on failure, so a missing button is reported here before the
        // pointer is used below.
        QVERIFY(b);
        // The words are the catalogue's; an Alt+letter is put into them.
        QCOMPARE(without_mnemonic(b->text()), text);
        QVERIFY2(!mnemonic_key(b->text()).isNull(), qPrintable(b->text()));
        QCOMPARE(b->toolTip(), toolTip);
        QCOMPARE(!b->icon().isNull(), hasIcon);
    }

    void update_icon_is_compiled_in()
    {
        // A missing resource loads as a null image with no size, so the first comparison catches
        // it. colorCount is non-zero only for an image with a colour table.
        const QImage image(":/src/images/update.png");
        QCOMPARE(image.size(), QSize(512, 512));
        QCOMPARE(image.colorCount(), 16);
    }

    void print_error_ends_the_report_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("success") << 1 << QStringList{">Success!"} + kSeparator;
        QTest::newRow("failure") << 0 << QStringList{">Operation failure."} + kSeparator;
        // Only 1 and 0 add a result line; other values still close the report with the separator.
        QTest::newRow("other value") << 2 << kSeparator;
        QTest::newRow("negative") << -1 << kSeparator;
    }
    void print_error_ends_the_report()
    {
        QFETCH(int, err);
        QFETCH(QStringList, added);
        Panel p;
        // The panel is first made busy and half way. A new one is already idle at 0..1, so without
        // these two calls the checks on bar and buttons would pass even if print_error reset
        // nothing.
        p.tab.setEnabledButtons(false);
        p.tab.setProgress(5, 10);
        p.tab.print_error(err);
        QCOMPARE(p.paragraphs(), QStringList{kStarted} + added);
        QCOMPARE(p.bar(), QString("0..1 at 0 (0%)"));
        QCOMPARE(p.button_state(), QString("idle"));
    }

    void progress_and_states_are_independent()
    {
        Panel p;
        // The value comes first, then the maximum.
        p.tab.setProgress(5, 10);
        QCOMPARE(p.bar(), QString("0..10 at 5 (50%)"));
        p.tab.setEnabledButtons(false);
        QCOMPARE(p.button_state(), QString("busy"));
        p.tab.setEnabledButtons(true);
        QCOMPARE(p.button_state(), QString("idle"));
        // Enabling the buttons leaves the bar at 50%; in these cases it is print_error that brings
        // it back to 0.
        QCOMPARE(p.bar(), QString("0..10 at 5 (50%)"));
    }

    // Messages carry the user's file names: nothing in them is markup.
    void messages_append_as_plain_text()
    {
        // Three messages make four paragraphs after the opening line, since the newline in the
        // last one starts a new paragraph. Tags, ampersand and angle bracket must come out as
        // typed.
        Panel p;
        p.tab.info("R&D: 1 < 2");
        p.tab.info("<b>bold</b> line");
        p.tab.info("two\nlines");
        QCOMPARE(p.paragraphs(),
                 QStringList({kStarted, "R&D: 1 < 2", "<b>bold</b> line", "two", "lines"}));
    }

    void console_looks()
    {
        Panel p;
        Console *c = p.console();
        QVERIFY(c->isReadOnly());
        QCOMPARE(c->minimumWidth(), 400);
        // family() returns the name that was asked for, not the font the system found, so this
        // holds on a machine without Courier.
        QCOMPARE(c->font().family(), QString("Courier"));
        QCOMPARE(c->font().pointSize(), 9);
        // A palette keeps its colours per group. A background set for the active group alone would
        // change when the window loses focus or the console is disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(c->palette().color(group, QPalette::Base), QColor(112, 146, 190));
    }

    void slots_in_order()
    {
        // Starting at methodOffset skips what the base classes declare, and the type check drops
        // signals. The order is that of declaration, so adding, moving or renaming a slot, or
        // changing its parameters, means changing this list. Signatures are normalized: a const
        // QString & parameter reads as QString.
        const QMetaObject &meta = TabWSC::staticMetaObject;
        QStringList signatures;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            if (meta.method(i).methodType() == QMetaMethod::Slot)
                signatures << meta.method(i).methodSignature();
        QCOMPARE(signatures, QStringList({"push_info()", "push_read_rom()", "push_read_ram()",
                                          "push_write_flash()", "push_write_ram()", "update()",
                                          "info(QString)", "setProgress(int,int)",
                                          "setEnabledButtons(bool)", "print_error(int)"}));
    }
};

// The macro supplies main with the application object, which must exist before any Panel creates
// its widgets. The .moc include below is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestTabWSC)
#include "tab_wsc_test.moc"
