// Dropping a file on the operations panel: an image is checked or flashed
// as the user answers (Check, the default, writes nothing), a FLASH and a
// save's Write RAM go exactly as when chosen in the dialog (same console,
// same commands to the virtual reader, same refusals); anything else is
// ignored with one console line, and nothing is taken while an operation
// runs.
#include "support/gated_volume.h"
#include "support/reader_volume.h"
#include "support/worker_run.h"
#include "ui/TabWSC.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialog.h"
#include "virtual-reader/sample_rom.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// Looked up by object name, so the panel must keep a child text edit named "console".
QTextEdit *console(TabWSC &tab)
{
    return tab.findChild<QTextEdit *>("console");
}

// Drags `data` onto `target` and drops it there, as the window system
// would; false when the drag was refused.
bool drag_and_drop(QWidget *target, const QMimeData &data)
{
    // The enter event comes first because a real drop only follows an accepted enter. Both events
    // hold a bare pointer to `data`, which is enough here: sendEvent returns after the handlers
    // have run.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The caller owns the result. In `drag_and_drop(&tab, *files({path}))` the temporary lives to the
// end of the full expression, so it outlasts both events.
std::unique_ptr<QMimeData> files(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

QStringList trace_text(const VirtualReader &reader)
{
    QStringList out;
    // One line of text per command lets QCOMPARE compare whole runs as string lists. The address
    // is written in hexadecimal: 65536 shows as @10000.
    for (const TraceEntry &e : reader.trace())
        out << QString("%1/%2 @%3 len %4 val %5 blank %6")
                   .arg(e.klass)
                   .arg(e.opcode)
                   .arg(e.address, 0, 16)
                   .arg(e.length)
                   .arg(e.value)
                   .arg(e.blank_chunks);
    return out;
}

// What a run left behind: the console and the commands the reader got.
struct RunTrace {
    QString console;
    QStringList trace;
};

// Builds a fresh reader and panel for each call, applies the same settings, lets `start` begin the
// operation and waits for it to end. Two calls thus begin alike, and what the first one wrote to
// its cartridge can't affect the second.
RunTrace run_to(const std::function<void(TabWSC &)> &start)
{
    ReaderRig rig;
    TabWSC tab(rig.setup());
    QObject *settings = tab.findChild<QObject *>("settings");
    QMetaObject::invokeMethod(settings, "setRamType", Q_ARG(int, 1));
    QMetaObject::invokeMethod(settings, "setRamSize", Q_ARG(int, 1)); // 256 Kbit, the save's size
    // The save backup's name carries the time, which differs between runs.
    tab.findChild<QCheckBox *>("backupBox")->setChecked(false);
    start(tab);
    // Idle again: the result has been shown and the worker's thread is done.
    QPushButton *cancel = tab.findChild<QPushButton *>("cancelButton");
    // Both conditions must hold before the trace is read, as the worker may still be sending
    // commands until then. A timeout after 20 seconds only warns, since QVERIFY can't be used in a
    // function that returns a value; the caller's comparisons then judge what was left.
    if (!QTest::qWaitFor([&] { return !cancel->isEnabled() && !tab.busy(); }, 20000))
        qWarning("the run did not end");
    // Copies both texts out while the panel and the reader still exist; they are destroyed on
    // return.
    return {console(tab)->toPlainText(), trace_text(*rig.reader)};
}

} // namespace

// Answers to dialogs are queued before the event that raises the question, because a drop is
// handled inside sendEvent and leaves no later moment to answer. They are used in the order they
// were queued.
class TestFileDrop : public QObject {
    Q_OBJECT
  private slots:
    void a_dropped_file_runs_as_if_chosen_in_the_dialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("outcome");
        // 524288 bytes are exactly eight 64 KB blocks, so the size check lets the image through.
        QTest::newRow("image .ws") << "game.ws" << 524288 << "push_write_flash"
                                   << ">Success!";
        QTest::newRow("image .WSC, any case") << "GAME.WSC" << 524288 << "push_write_flash"
                                              << ">Success!";
        // 32768 bytes are 256 Kbit, matching the RAM size that run_to sets.
        QTest::newRow("save .sav") << "game.sav" << 32768 << "push_write_ram"
                                   << ">Success!";
        // 1000 bytes don't fill one 64 KB block, so this run ends before the erase question.
        QTest::newRow("image refused: not whole blocks")
            << "short.ws" << 1000 << "push_write_flash"
            << "Error file size, need 64KB blocks, at most 16MB.";
        QTest::newRow("save refused: empty") << "empty.sav" << 0 << "push_write_ram"
                                             << "Error file size.";
    }
    // Runs the same file twice, once dropped and once chosen through the slot, then compares
    // console and commands. The path is shared, so lines that name it match too.
    void a_dropped_file_runs_as_if_chosen_in_the_dialog()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, slot);
        QFETCH(QString, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(write_file(path, random_bytes(size, 3)));

        const bool image = slot == "push_write_flash";
        // FLASH asks before its erase: only a run that gets there.
        const auto answer_flash = [&] {
            // An answer nobody asks for would stay queued and reply to a later question, so a
            // refused image must not add one.
            if (image && outcome == ">Success!")
                set_next_choice(1); // Erase and FLASH
        };
        // A dropped image first asks what to do with it, which the dialog route doesn't. game.ws
        // therefore queues two answers here and one below, short.ws one and none, and a save none
        // in either run.
        const RunTrace dropped = run_to([&](TabWSC &tab) {
            if (image)
                set_next_choice(1); // FLASH it
            answer_flash();
            QVERIFY(drag_and_drop(&tab, *files({path})));
        });
        const RunTrace chosen = run_to([&](TabWSC &tab) {
            set_next_file_name(path);
            answer_flash();
            // A failing QVERIFY leaves only this lambda: run_to still waits and the comparisons
            // below still run.
            QVERIFY(QMetaObject::invokeMethod(&tab, slot.toLatin1().constData()));
        });

        // Checked before the comparisons, since two runs that went wrong in the same way would
        // also be equal.
        QVERIFY2(dropped.console.contains(outcome), qPrintable(dropped.console));
        QCOMPARE(dropped.console, chosen.console);
        QCOMPARE(dropped.trace, chosen.trace);
    }

    void anything_else_is_ignored_with_one_line_data()
    {
        QTest::addColumn<QStringList>("names"); // files made in a fresh folder
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("line");
        const QString tail =
            " ignored: only one ROM image (.ws, .wsc) or save file (.sav) starts FLASH or "
            "Write RAM.";
        QTest::newRow("text file") << QStringList{"notes.txt"} << QStringList{"notes.txt"}
                                   << "Dropped \"notes.txt\"" + tail;
        QTest::newRow("two images") << QStringList{"a.ws", "b.ws"} << QStringList{"a.ws", "b.ws"}
                                    << "Dropped \"a.ws\", \"b.ws\"" + tail;
        QTest::newRow("folder named like an image")
            << QStringList{} << QStringList{"folder.ws"} << "Dropped \"folder.ws\"" + tail;
        QTest::newRow("file that is gone")
            << QStringList{} << QStringList{"gone.sav"} << "Dropped \"gone.sav\"" + tail;
        QTest::newRow("name that looks like markup")
            << QStringList{"<i>x.txt"} << QStringList{"<i>x.txt"} << "Dropped \"<i>x.txt\"" + tail;
        QTest::newRow("web address") << QStringList{} << QStringList{"http://example.org/a.ws"}
                                     << "Dropped \"http://example.org/a.ws\"" + tail;
        QTest::newRow("plain text") << QStringList{} << QStringList{} << "Dropped item" + tail;
    }
    void anything_else_is_ignored_with_one_line()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, dropped);
        QFETCH(QString, line);
        QTemporaryDir dir;
        for (const QString &n : names)
            QVERIFY(write_file(dir.filePath(n), random_bytes(65536, 1)));
        // Made for every row, though only the folder row drops it. gone.sav is never created.
        QVERIFY(QDir(dir.path()).mkdir("folder.ws"));
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &d : dropped)
            urls << (d.startsWith("http") ? QUrl(d) : QUrl::fromLocalFile(dir.filePath(d)));
        // The plain text row has no URLs at all, so its console line can't name a file and says
        // "item".
        if (urls.isEmpty())
            data.setText("some text");
        else
            data.setUrls(urls);
        ReaderRig rig;
        TabWSC tab(rig.setup());
        const QString before = console(tab)->toPlainText();

        // The drop is accepted even though the file is not used; the console line is the panel's
        // answer to it.
        QVERIFY(drag_and_drop(&tab, data));

        // Comparing the whole text proves that exactly one line was added and that the markup-like
        // name shows unchanged.
        QCOMPARE(console(tab)->toPlainText(), before + "\n" + line);
        QVERIFY(!tab.busy());
        QVERIFY(rig.reader->trace().empty());
    }

    // A dropped image is often one to look at: Check reads the file alone,
    // and the reader is sent nothing; Do nothing does nothing.
    void a_dropped_image_is_checked_or_left_as_answered_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("lines"); // after the start-up line
        // "@" stands for the image's path, known only once the temporary folder exists. The
        // checksum belongs to the sample ROM written below, so changing that sample changes this
        // line.
        QTest::newRow("Check it") << 0
                                  << QStringList{"Checking file: @",
                                                 "Checksum 0xB0BB: match over the whole image"};
        QTest::newRow("Do nothing") << 2 << QStringList{};
    }
    void a_dropped_image_is_checked_or_left_as_answered()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, lines);
        ReaderRig rig;
        QTemporaryDir dir;
        const QString path = dir.filePath("game.ws");
        const Bytes sample = sample_rom::generate(2);
        QVERIFY(write_file(path, sample));
        const Bytes rom_before = rig.reader->cartridge().rom_bank(255);
        TabWSC tab(rig.setup());
        const QString before = console(tab)->toPlainText();

        set_next_choice(answer);
        QVERIFY(drag_and_drop(&tab, *files({path})));

        // A check waits for the DAT folder's loading.
        for (const QString &line : lines)
            QTRY_VERIFY2(console(tab)->toPlainText().contains(QString(line).replace("@", path)),
                         qPrintable(console(tab)->toPlainText()));
        // With no lines expected the loop above checks nothing, so the console must be unchanged
        // as a whole.
        if (lines.isEmpty())
            QCOMPARE(console(tab)->toPlainText(), before);
        QVERIFY(!tab.busy());
        QVERIFY(rig.reader->trace().empty());
        QVERIFY(rig.reader->cartridge().rom_bank(255) == rom_before);
        QVERIFY(read_file(path) == sample);
    }

    void drops_on_the_console_reach_the_panel()
    {
        ReaderRig rig;
        QTemporaryDir dir;
        const QString path = dir.filePath("game.ws");
        QVERIFY(write_file(path, random_bytes(524288, 3)));
        TabWSC tab(rig.setup());
        set_next_choice(1); // FLASH it
        set_next_choice(1); // Erase and FLASH
        // The viewport is the child widget that covers a text edit's text, so a drag over the
        // console arrives there and not at the panel itself.
        QVERIFY(drag_and_drop(console(tab)->viewport(), *files({path})));
        QTRY_VERIFY(console(tab)->toPlainText().contains(">Success!"));
    }

    void nothing_is_taken_while_an_operation_runs()
    {
        ReaderRig rig;
        auto gated = gate_drive(rig.host, 'E', std::make_shared<ReaderVolume>(rig.reader));
        QTemporaryDir dir;
        const QString image = dir.filePath("game.ws");
        QVERIFY(write_file(image, random_bytes(524288, 3)));
        TabWSC tab(rig.setup());

        // Closed before the dump starts, so that the operation can't finish before the drops are
        // tried.
        gated->close_gate();
        set_next_file_name(dir.filePath("dump.ws"));
        tab.push_read_rom();
        const QString during = console(tab)->toPlainText();
        const auto data = files({image});
        QVERIFY(!drag_and_drop(&tab, *data));
        // drag_and_drop stops at the refused enter, so a drop is also sent by hand.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&tab, &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(console(tab)->toPlainText(), during);

        // The dump needs the gate open to end; the wait below would otherwise time out.
        gated->open_gate();
        QTRY_VERIFY(!tab.busy());
        // Counted after the dump has ended, to show that the refused image was not kept and
        // flashed afterwards.
        QCOMPARE(console(tab)->toPlainText().count("Writing rom to cartridge"), 0);
    }
};

// The .moc include must stay, because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestFileDrop)
#include "file_drop_test.moc"
