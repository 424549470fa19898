// Keeping the console's text: every line shows as it was written (a file
// name that looks like markup too), Copy all and Save as... give the text as
// it is shown, through the file-dialog seam; a failed save (a full disk
// included) says so and keeps the old file.
#include "support/small_disk.h"
#include "ui/Console.h"
#include "ui/file_dialog.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

namespace {

// A console as a run leaves it, and the text it shows.
void fill(Console &c)
{
    c.append("Reading data from ROM to file:\n/tmp/a b.ws");
    c.append("<b>R&amp;D</b> 1 &lt; 2"); // shown as it is, never as markup
    c.append("Dump finished, time : 3S");
    c.append(">Success!");
    c.append_separator();
    c.append("two  spaces\tand a tab");
}
const QString kShown = "Reading data from ROM to file:\n/tmp/a b.ws\n<b>R&amp;D</b> 1 &lt; 2\n"
                       "Dump finished, time : 3S\n>Success!\n\n" +
                       QString(40, '-') + "\n\n\ntwo  spaces\tand a tab\n";

QString read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll())
                                                         : QString("(unreadable)");
}

QAction *action(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class TestConsole : public QObject {
    Q_OBJECT
  private slots:
    // A click on a rule puts the text cursor there; later lines must still
    // be plain paragraphs, shown and saved as such.
    void a_click_on_a_rule_changes_no_later_line()
    {
        Console c;
        c.resize(500, 300);
        c.show();
        fill(c);
        QTextBlock rule = c.document()->begin();
        while (rule.isValid() &&
               !rule.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            rule = rule.next();
        QVERIFY(rule.isValid());
        const QRectF box = c.document()->documentLayout()->blockBoundingRect(rule);
        QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::NoModifier,
                          box.center().toPoint() - QPoint(0, c.verticalScrollBar()->value()));
        QCOMPARE(c.textCursor().block().blockNumber(), rule.blockNumber());

        c.append("Start dumping,please wait");
        c.append(">Success!");
        const QString shown = kShown + "Start dumping,please wait\n>Success!\n";
        QCOMPARE(c.plain_text(), shown);
        int rules = 0;
        for (QTextBlock b = c.document()->begin(); b.isValid(); b = b.next())
            rules += b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        QCOMPARE(rules, 1);

        QTemporaryDir dir;
        set_next_file_name(dir.filePath("log.txt"));
        c.save_as();
        QVERIFY(read_all(dir.filePath("log.txt")).startsWith(shown));
    }

    // File names are the user's: one that looks like markup is shown, saved
    // and copied as it is, wherever it stands in the line.
    void names_that_look_like_markup_show_as_they_are_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("a tag") << "Report: /tmp/<b>x</b>.ws.report.txt";
        QTest::newRow("entities") << "Can not write report: /tmp/a&lt;b&amp;c.ws.report.txt";
        QTest::newRow("a name first") << "<i>dump</i>.ws";
    }
    void names_that_look_like_markup_show_as_they_are()
    {
        QFETCH(QString, line);
        Console c;
        c.append(line);
        QCOMPARE(c.plain_text(), line + "\n");
    }

    // At the end the view follows the output; scrolled up, it stays and a
    // button offers the new output, which it jumps to.
    void the_view_follows_the_output_unless_scrolled_up()
    {
        Console c;
        c.resize(400, 120);
        c.show();
        for (int i = 0; i < 40; ++i)
            c.append(QString("line %1").arg(i));
        QVERIFY(c.at_end());
        auto *jump = c.findChild<QPushButton *>("newOutputButton");
        QVERIFY(jump->isHidden());

        c.verticalScrollBar()->setValue(0);
        c.append("new");
        QCOMPARE(c.verticalScrollBar()->value(), 0);
        QVERIFY(jump->isVisible());
        QTest::mouseClick(jump, Qt::LeftButton);
        QVERIFY(c.at_end());
        QVERIFY(jump->isHidden());
    }

    // Its menu opens from the keyboard without a Menu key too (that one the
    // window system turns into a menu request of its own).
    void shift_f10_opens_the_menu()
    {
        Console c;
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        // The menu holds the key's call until it closes: read and close it
        // from a timer.
        QStringList offered;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    offered << a->text();
                menu->close();
            }
        });
        look.start(10);
        QTest::keyClick(&c, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY2(offered.contains("Save as..."), qPrintable(offered.join(", ")));
    }

    // At its least height the console shows nine whole lines (as the
    // README says), Latin or Chinese, whatever the fonts' leading.
    void nine_whole_lines_in_view_at_its_least_height_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("Latin") << "Reading data from ROM to file: %1";
        QTest::newRow("Chinese") << "导出完成，用时：%1";
    }
    void nine_whole_lines_in_view_at_its_least_height()
    {
        QFETCH(QString, line);
        Console c;
        c.resize(c.minimumWidth(), c.minimumHeight());
        c.show();
        for (int i = 0; i < 40; ++i)
            c.append(line.arg(i));
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        int whole = 0;
        for (QTextBlock b = c.document()->begin(); b.isValid(); b = b.next()) {
            const QRectF at = c.document()->documentLayout()->blockBoundingRect(b).translated(
                0, -c.verticalScrollBar()->value());
            whole += at.top() >= 0 && at.bottom() <= c.viewport()->height();
        }
        QCOMPARE(whole, 9);
    }

    void save_as_writes_the_text_shown()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("session.txt");
        Console c;
        fill(c);
        QVERIFY(c.plain_text().endsWith("and a tab\n"));

        set_next_file_name(path);
        std::unique_ptr<QMenu> menu(c.create_context_menu(QPoint()));
        QAction *save = action(menu.get(), "Save as...");
        QVERIFY(save);
        save->trigger();

        QCOMPARE(read_all(path), kShown);
        QVERIFY(c.toPlainText().endsWith("Console saved to file:\n" + path));
    }

    void text_in_other_scripts_is_saved_as_utf8()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("会话.txt");
        Console c;
        c.append("吸い出し完了、所要時間: 3秒");
        set_next_file_name(path);
        c.save_as();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QString("吸い出し完了、所要時間: 3秒\n").toUtf8());
    }

    void copy_all_puts_the_same_text_on_the_clipboard()
    {
        Console c;
        fill(c);
        std::unique_ptr<QMenu> menu(c.create_context_menu(QPoint()));
        QAction *copy = action(menu.get(), "Copy all");
        QVERIFY(copy);
        QApplication::clipboard()->clear();
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), kShown);
    }

    void a_failed_save_says_so_and_keeps_the_old_file_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fullDisk"); // an earlier file on a disk with no room left
        QTest::newRow("folder that does not exist") << "missing/session.txt" << false;
        QTest::newRow("a folder") << "." << false;
        QTest::newRow("a full disk") << "session.txt" << true;
    }
    void a_failed_save_says_so_and_keeps_the_old_file()
    {
        QFETCH(QString, target);
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        SmallDisk disk(200 * 1024);
        QString path = dir.filePath(target);
        const QString earlier = "an earlier log\n";
        if (fullDisk) {
            QVERIFY2(disk.ok(), qPrintable("a full disk needs a tmpfs: " + disk.why()));
            path = disk.filePath(target);
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write(earlier.toUtf8()) > 0);
            old.close();
            QVERIFY(disk.fill());
        }
        Console c;
        fill(c);
        set_next_file_name(path);
        c.save_as();
        QVERIFY(c.toPlainText().endsWith("Can not save the console to file:\n" + path));
        if (fullDisk)
            QCOMPARE(read_all(path), earlier);
    }

    void an_existing_file_is_replaced_whole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("session.txt");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(100000, 'x'));
        }
        Console c;
        fill(c);
        set_next_file_name(path);
        c.save_as();
        QCOMPARE(read_all(path), kShown);
    }

    void a_dismissed_dialog_saves_nothing()
    {
        Console c;
        fill(c);
        const QString before = c.toPlainText();
        set_next_file_name(QString());
        c.save_as();
        QCOMPARE(c.toPlainText(), before);
    }
};

QTEST_MAIN(TestConsole)
#include "console_test.moc"
