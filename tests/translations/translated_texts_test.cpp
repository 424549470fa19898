// Under each compiled catalogue the main window, a button of the panel, a
// label of the settings group and the workers' messages appear translated.
#include "TabDialog.h"
#include "ui/TabWSC.h"
#include "ui/mnemonic.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

// Each row names one compiled catalogue and the exact words expected under it. The window's texts
// are read from its widgets, the workers' messages straight from the translator.
class TestTranslatedTexts : public QObject {
    Q_OBJECT
  private slots:
    void texts_are_translated_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dumpTiming");
        QTest::addColumn<QString>("updateDone");
        QTest::newRow("Simplified Chinese") << "deroruv_chs.qm"
                                            << "Halvo Driver 1.0 构建 - "
                                            << "导出 ROM"
                                            << "ROM 容量："
                                            << "导出完成，用时："
                                            << "固件升级成功。";
        // Colons and trailing spaces count: this timing text ends in a space, the Chinese one in a
        // full-width colon.
        QTest::newRow("Japanese") << "deroruv_jpn.qm"
                                  << "Halvo Driver 1.0 ビルド - "
                                  << "ROM 吸い出し"
                                  << "ROM サイズ:"
                                  << "吸い出し完了、所要時間: "
                                  << "ファームウェアの更新に成功しました。";
    }
    void texts_are_translated()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(QString, dumpTiming);
        QFETCH(QString, updateDone);
        QTranslator translator; // uninstalls itself when it goes
        QVERIFY(translator.load(QStringLiteral(DERORUV_QM_DIR "/") + catalogue));
        // This comes before the window is built, so that texts looked up during construction are
        // already translated.
        QVERIFY(QCoreApplication::installTranslator(&translator));

        TabDialog window;
        // Only the start is compared, as the rows leave open what follows the dash.
        QVERIFY2(window.windowTitle().startsWith(title), qPrintable(window.windowTitle()));
        // One matching button anywhere in the window is enough; the label below must be inside
        // TabWSC.
        bool button_found = false;
        for (auto *b : window.findChildren<QPushButton *>())
            button_found |= without_mnemonic(b->text()) == button;
        QVERIFY2(button_found, qPrintable(button));
        bool label_found = false;
        for (auto *l : window.findChild<TabWSC *>()->findChildren<QLabel *>())
            label_found |= without_mnemonic(l->text()) == label;
        QVERIFY2(label_found, qPrintable(label));
        // No worker runs here. Context and source must match the catalogue exactly, down to the
        // space before the colon, because translate() returns the source text itself when it finds
        // no entry.
        QCOMPARE(QCoreApplication::translate("ReadROMThread", "Dump finished, time : "),
                 dumpTiming);
        QCOMPARE(QCoreApplication::translate("UpFWThread", "Update firmware successful."),
                 updateDone);
    }
};

// Widgets need a QApplication, which the guiless main would not create.
QTEST_MAIN(TestTranslatedTexts)
#include "translated_texts_test.moc"
