// Words the translations must not use: each row is a mistranslation that
// once shipped. "Driver" in the product name is not an operating-system
// driver (the program installs none), a dumper is no damper, reading a save
// out of the cartridge is not loading it, a rewritable cartridge has one
// name, the time-out message names the BURN TYPE choice the window shows,
// and a dump is called what the Dump button calls it.
#include <QFile>
#include <QtTest>

class TestTerminology : public QObject {
    Q_OBJECT
  private slots:
    void avoided_words_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("word");
        const QString chs = "translations/deroruv_chs.ts";
        const QString jpn = "translations/deroruv_jpn.ts";
        const QString desktop = "src/images/deroruv.desktop";
        const struct {
            QString file;
            const char *word;
        } rows[] = {
            // 驱动器 (a drive) is right; 驱动程序 is a device driver.
            {chs, "驱动程序"},           {chs, "卡带驱动"},       {chs, "可写卡带"},
            {chs, "闪存卡带"},           {chs, "稳定烧录模式"},   {chs, "无法烧录可重写"},
            {jpn, "ドライバー"},         {jpn, "ダンパー"},       {jpn, "ダンプ"},
            {jpn, "に読み込んでいます"}, {jpn, "セーブ読み込み"}, {jpn, "安定書き込みモード"},
            {desktop, "驱动程序"},       {desktop, "ドライバー"}, {desktop, "ダンパー"},
        };
        for (const auto &row : rows)
            QTest::newRow(qPrintable(row.file + ": " + row.word))
                << row.file << QString::fromUtf8(row.word);
    }
    void avoided_words()
    {
        QFETCH(QString, file);
        QFETCH(QString, word);
        QFile f(QStringLiteral(PROJECT_DIR "/") + file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(!text.contains(word), qPrintable(file + " uses " + word));
    }
};

QTEST_GUILESS_MAIN(TestTerminology)
#include "terminology_test.moc"
