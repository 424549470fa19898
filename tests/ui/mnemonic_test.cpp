// Mnemonics put into translated texts: where the "&" goes in Latin and in
// Chinese or Japanese words, and the words given back without it.
#include "ui/mnemonic.h"

#include <QtTest>

// Each row marks a text with with_mnemonic, then passes the result through without_mnemonic and
// mnemonic_key, so placing a key, removing it and reading it back are held to one another. Labels
// that are already marked go through label_words in a test of their own.
class TestMnemonic : public QObject {
    Q_OBJECT
  private slots:
    void placed_as_each_script_writes_it_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("words"); // what the summary and a name say
        QTest::newRow("first letter") << "Dump" << QChar('D') << "&Dump"
                                      << "Dump";
        QTest::newRow("same case first") << "ROM SIZE:" << QChar('O') << "R&OM SIZE:"
                                         << "ROM SIZE:";
        QTest::newRow("any case") << "Write report" << QChar('P') << "Write re&port"
                                  << "Write report";
        // A key found nowhere in the words is added in capitals and in parentheses, ahead of the
        // closing dots.
        QTest::newRow("letter absent") << "Add DAT..." << QChar('x') << "Add DAT(&X)..."
                                       << "Add DAT...";
        QTest::newRow("Chinese, before the colon") << "RAM 容量：" << QChar('S') << "RAM 容量(&S)："
                                                   << "RAM 容量：";
        // The words do hold an O, but in a Chinese text the key still goes in parentheses, not
        // inside "ROM".
        QTest::newRow("Chinese, Latin letter in the words")
            << "ROM 容量：" << QChar('O') << "ROM 容量(&O)："
            << "ROM 容量：";
        QTest::newRow("Japanese, before the dots")
            << "ファイル検査..." << QChar('H') << "ファイル検査(&H)..."
            << "ファイル検査...";
        QTest::newRow("the translation's own kept")
            << "読み出し(&R)" << QChar('D') << "読み出し(&R)"
            << "読み出し";
        // "&&" stands for one literal ampersand: it is neither taken for an existing key nor
        // split, and the words show it as "&".
        QTest::newRow("a literal ampersand") << "Save && load" << QChar('L') << "Save && &load"
                                             << "Save & load";
    }
    void placed_as_each_script_writes_it()
    {
        QFETCH(QString, text);
        QFETCH(QChar, key);
        QFETCH(QString, marked);
        QFETCH(QString, words);
        QCOMPARE(with_mnemonic(text, key), marked);
        QCOMPARE(without_mnemonic(marked), words);
        // A text that brought its own key comes back unchanged, so its own key must stand: "(&R)"
        // asked for D still gives R. Otherwise the key asked for is expected in upper case, x as
        // X.
        QCOMPARE(mnemonic_key(marked), marked == text ? mnemonic_key(text) : key.toUpper());
    }

    void a_label_names_its_control_without_colon_or_key()
    {
        QCOMPARE(label_words("R&OM SIZE:"), QString("ROM SIZE"));
        QCOMPARE(label_words("RAM 容量(&S)："), QString("RAM 容量"));
    }
};

QTEST_MAIN(TestMnemonic)
#include "mnemonic_test.moc"
