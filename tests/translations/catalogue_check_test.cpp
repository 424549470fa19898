// The completeness check itself: every kind of fault planted in a copy of a
// shipped catalogue is reported against the entry concerned, and the check
// program fails on a deliberately untranslated entry.
#include "ts_catalogue.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The lupdate extraction runs once, in initTestCase, and the tests share its result and the
// catalogue's bytes. Each fault goes into a temporary copy, so no row sees another's change.
class TestCatalogueCheck : public QObject {
    Q_OBJECT
    QVector<TsMessage> extracted;
    QByteArray shipped;

    // A copy of the shipped Chinese catalogue with `from` replaced by `to`.
    QString plant(const QTemporaryDir &dir, const QByteArray &from, const QByteArray &to)
    {
        QByteArray text = shipped;
        // An empty `from` asks for an unchanged copy, as the "intact" row does.
        if (!from.isEmpty()) {
            // Text that does not occur gives an empty path, which both callers check; otherwise an
            // unchanged copy would pass for a faulty one.
            if (!text.contains(from))
                return {};
            // Every occurrence is replaced, so another entry with the same text would change too.
            text.replace(from, to);
        }
        const QString path = dir.path() + "/deroruv_chs.ts";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
        // The file is closed on return, so its text is written out before the caller opens the
        // path.
        return path;
    }

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(extract_sources(LUPDATE, SOURCE_DIR, &extracted, &error), qPrintable(error));
        // With nothing extracted, every catalogue entry would count as no longer used.
        QVERIFY(!extracted.isEmpty());
        QFile file(CATALOGUE_DIR "/deroruv_chs.ts");
        QVERIFY(file.open(QIODevice::ReadOnly));
        shipped = file.readAll();
    }

    void fault_is_reported_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("expected"); // "" for no problem at all

        const QByteArray cancel = "<translation>取消</translation>";
        QTest::newRow("intact") << QByteArray() << QByteArray() << "";
        QTest::newRow("marked unfinished")
            << cancel << QByteArray("<translation type=\"unfinished\">取消</translation>")
            << "unfinished: TabWSC \"Cancel\"";
        // The type is judged before the text, so this gives the same line as the row above.
        QTest::newRow("empty translation")
            << cancel << QByteArray("<translation type=\"unfinished\"></translation>")
            << "unfinished: TabWSC \"Cancel\"";
        QTest::newRow("finished but empty") << cancel << QByteArray("<translation></translation>")
                                            << "empty translation: TabWSC \"Cancel\"";
        QTest::newRow("vanished") << cancel
                                  << QByteArray("<translation type=\"vanished\">取消</translation>")
                                  << "vanished: TabWSC \"Cancel\"";
        // The line break and indentation belong to the pattern, so a Cancel source changes only
        // where this translation directly follows it.
        QTest::newRow("entry left out")
            << QByteArray("<source>Cancel</source>\n        " + cancel)
            << QByteArray("<source>Cancel-removed</source>\n        " + cancel)
            << "missing: TabWSC \"Cancel\"";
        QTest::newRow("entry the program no longer uses")
            << QByteArray("<source>Cancel</source>") << QByteArray("<source>Abort</source>")
            << "no longer used by the program: TabWSC \"Abort\"";
        // The source text is part of the lookup key, so even a better spelling in the catalogue
        // leaves the program's own text without an entry.
        QTest::newRow("source spelling corrected")
            << QByteArray("<source>Check error, bolock  :</source>")
            << QByteArray("<source>Check error, block :</source>")
            << "missing: WriteRamThread \"Check error, bolock  :\"";
        // The byte element is read as a carriage return. Without it the key starts at the line
        // feed and no longer matches the extracted one.
        QTest::newRow("carriage return lost from the source")
            << QByteArray("<source><byte value=\"xd\"/>\n--Game information--</source>")
            << QByteArray("<source>\n--Game information--</source>")
            << "missing: TabWSC \"\\r\\n--Game information--\"";
        QTest::newRow("placeholder dropped")
            << QByteArray(
                   "<translation>网站：&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</translation>")
            << QByteArray("<translation>网站</translation>")
            << "translation drops a %n placeholder: TabAbout \"Web site: <a href=\"%1\">%1</a>\"";
    }
    void fault_is_reported()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = plant(dir, from, to);
        QVERIFY2(!path.isEmpty(), "the shipped catalogue no longer holds the text to change");

        QVector<TsMessage> catalogue;
        QString error;
        QVERIFY2(read_catalogue(path, &catalogue, &error), qPrintable(error));
        const QStringList problems = catalogue_problems(extracted, catalogue);
        // One change can cause several problems: a renamed source is both "missing" and, under its
        // new name, "no longer used". So a faulty row only needs its line among them, while the
        // intact copy must give none.
        if (expected.isEmpty())
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        else
            QVERIFY2(problems.contains(expected), qPrintable(problems.join('\n')));
    }

    void check_program_fails_on_untranslated_entry()
    {
        QTemporaryDir dir;
        const QString path = plant(dir, "<translation>取消</translation>",
                                   "<translation type=\"unfinished\"></translation>");
        QVERIFY(!path.isEmpty());
        QProcess check;
        check.start(CHECK_PROGRAM, {LUPDATE, SOURCE_DIR, path});
        QVERIFY(check.waitForFinished(-1));
        // 1 stands for a failed catalogue, 2 for wrong usage or a failed extraction. An unreadable
        // catalogue also gives 1, so the message is checked as well.
        QCOMPARE(check.exitCode(), 1);
        QVERIFY(check.readAllStandardError().contains("TabWSC \"Cancel\""));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueCheck)
#include "catalogue_check_test.moc"
