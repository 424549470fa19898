// Names for collectors: the save dialogs suggest a name (the DAT entry's
// once a check knows it, else the header's from Info or a dump), add the
// extension a name was typed without, and open in the folder last chosen;
// a verified dump named otherwise is offered its DAT name (a button beside
// Cancel), and renaming
// takes the image and its reports there without replacing any file.
#include "support/console_paragraphs.h"
#include "support/data_folder.h"
#include "support/info_run.h"
#include "support/worker_run.h"
#include "ui/TabWSC.h"
#include "ui/file_dialog.h"
#include "ui/mnemonic.h"
#include "virtual-reader/sample_rom.h"

#include <QPushButton>
#include <QtTest>

namespace {

// A data folder whose DAT knows the 4 Mb sample cartridge as
// "Sample Game (Homebrew).wsc".
struct DataFolderWithDat : TestDataFolder {
    DataFolderWithDat()
    {
        add_dat("Sample Game", "Sample Game (Homebrew).wsc", sample_rom::generate(2));
    }
};

ReaderOptions sample_cart()
{
    ReaderOptions options;
    options.cartridge.rom = sample_rom::generate(2);
    return options;
}

void wait_idle(TabWSC &tab)
{
    QTRY_VERIFY(!tab.busy() && tab.findChild<QPushButton *>("dumpButton")->isEnabled());
}

// Dumps with the dialog answered by `answer` (empty: the suggestion taken).
void dump(TabWSC &tab, const QString &answer)
{
    if (answer.isEmpty())
        take_next_suggestion();
    else
        set_next_file_name(answer);
    tab.push_read_rom();
    wait_idle(tab);
}

QStringList files_in(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestCollectorNames : public QObject {
    Q_OBJECT
  private slots:
    // A name typed without an extension gets the one of what is written.
    void a_name_without_extension_gets_one_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("written");
        QTest::newRow("Dump") << "push_read_rom"
                              << "mydump.ws";
        QTest::newRow("Read RAM") << "push_read_ram"
                                  << "mydump.sav";
    }
    void a_name_without_extension_gets_one()
    {
        QFETCH(QString, slot);
        QFETCH(QString, written);
        ReaderRig rig(sample_cart());
        QTemporaryDir dir;
        TabWSC tab(rig.setup());
        QMetaObject::invokeMethod(tab.findChild<QObject *>("settings"), "setRamType",
                                  Q_ARG(int, 1));
        set_next_file_name(dir.filePath("mydump"));
        QVERIFY(QMetaObject::invokeMethod(&tab, slot.toLatin1().constData()));
        wait_idle(tab);
        QVERIFY2(paragraphs(tab).contains(">Success!"), qPrintable(paragraphs(tab).join('\n')));
        QCOMPARE(files_in(dir.path()),
                 (QStringList{written, written + ".report.json", written + ".report.txt"}));
    }

    // Info's header names the next dump (publisher, game number, colour),
    // in the folder chosen last; a dump a DAT verifies names the next one
    // after its entry, and the save dialog takes the same name.
    void the_dialogs_suggest_what_is_known_of_the_cartridge()
    {
        DataFolderWithDat data;
        ReaderRig rig(sample_cart());
        QTemporaryDir dir, other;
        TabWSC tab(rig.setup());

        dump(tab, dir.filePath("first.ws"));
        QCOMPARE(dialog_folder(), dir.path());
        run_info(tab);
        dump(tab, QString());
        QVERIFY2(QFile::exists(dir.filePath("WSC-00-42.wsc")),
                 qPrintable(files_in(dir.path()).join(' ')));

        set_next_file_name(other.filePath("verified.ws"));
        tab.push_read_rom();
        wait_idle(tab);
        QCOMPARE(dialog_folder(), other.path());
        dump(tab, QString());
        QVERIFY2(QFile::exists(other.filePath("Sample Game (Homebrew).wsc")),
                 qPrintable(files_in(other.path()).join(' ')));

        QMetaObject::invokeMethod(tab.findChild<QObject *>("settings"), "setRamType",
                                  Q_ARG(int, 1));
        take_next_suggestion();
        tab.push_read_ram();
        wait_idle(tab);
        QVERIFY(QFile::exists(other.filePath("Sample Game (Homebrew).sav")));
    }

    // After a verified dump named otherwise, the window offers the DAT's
    // name; renaming takes the image and its reports there, the
    // reports naming the new file, and never replaces a file: a name taken
    // already gets the next free one.
    void a_verified_dump_is_offered_its_dat_name()
    {
        DataFolderWithDat data;
        ReaderRig rig(sample_cart());
        QTemporaryDir dir;
        const QString taken = dir.filePath("Sample Game (Homebrew).wsc");
        QVERIFY(write_file(taken, Bytes(100, 7)));
        TabWSC tab(rig.setup());
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        auto *rename = tab.findChild<QPushButton *>("renameButton");

        dump(tab, dir.filePath("cart-001.ws"));
        QVERIFY(rename->isVisible());
        QCOMPARE(without_mnemonic(rename->text()), QString("Rename to Sample Game (Homebrew).wsc"));
        QCOMPARE(mnemonic_key(rename->text()), QChar('G'));
        // By keyboard, as a user reaches it with Tab.
        QVERIFY(rename->focusPolicy() & Qt::TabFocus);
        rename->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rename, Qt::Key_Space);

        const QString renamed = dir.filePath("Sample Game (Homebrew) (2).wsc");
        QCOMPARE(files_in(dir.path()), (QStringList{"Sample Game (Homebrew) (2).wsc",
                                                    "Sample Game (Homebrew) (2).wsc.report.json",
                                                    "Sample Game (Homebrew) (2).wsc.report.txt",
                                                    "Sample Game (Homebrew).wsc"}));
        QVERIFY(read_file(renamed) == sample_rom::generate(2));
        QVERIFY(read_file(taken) == Bytes(100, 7));
        QFile report(renamed + ".report.txt");
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        QVERIFY2(text.contains(renamed.toUtf8()) && !text.contains("cart-001"), text.constData());
        QVERIFY(
            paragraphs(tab).contains("Renamed: " + dir.filePath("cart-001.ws") + " to " + renamed));
        QVERIFY(rename->isHidden());

        // Dumped under its DAT name already: nothing to offer.
        QTemporaryDir fresh;
        dump(tab, fresh.filePath("Sample Game (Homebrew).wsc"));
        QVERIFY(paragraphs(tab).count(">Success!") == 2);
        QVERIFY(rename->isHidden());
    }
};

QTEST_MAIN(TestCollectorNames)
#include "collector_names_test.moc"
