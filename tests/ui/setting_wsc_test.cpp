// The settings group driven as the user and the Info operation drive it:
// after every step each choice shows the row whose value the getters give.
#include "ui/SettingWSC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMetaMethod>
#include <QtTest>

namespace {

using Pick = QPair<QString, QString>; // choice object name, item text

QComboBox *choice(SettingWSC &group, const QString &name)
{
    // A name that matches no child stops a debug build at the assertion below, so renaming a combo
    // box in the widget means renaming it in these tests too.
    auto *box = group.findChild<QComboBox *>(name);
    Q_ASSERT(box);
    return box;
}

QStringList items(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// What QComboBox does when the user picks an item, already shown or not.
void pick(SettingWSC &group, const Pick &p)
{
    QComboBox *box = choice(group, p.first);
    // The text is looked up among the items shown now, since an earlier pick may have rebuilt the
    // list. QVERIFY2 returns from this helper alone: a missing text fails the test, but the caller
    // goes on with its next pick.
    const int index = box->findText(p.second);
    QVERIFY2(index >= 0, qPrintable(p.second));
    box->setCurrentIndex(index);
    // setCurrentIndex() signals a change only if the row differs from the current one and does not
    // emit activated(), which Qt keeps for the user's own choice. Emitting it here makes a second
    // pick of the shown row count as well.
    emit box->activated(index);
}

// The values and what the four choices show, as one comparable row.
QStringList state(SettingWSC &group)
{
    // The getters' values come first and the shown texts after them in the same order, so one
    // comparison fails when a value and its choice drift apart, for example 8192 beside "256
    // Kbit".
    return {QString::number(group.getRomSize()),
            QString::number(group.getRamType()),
            QString::number(group.getRamSize()),
            QString::number(group.getFlaType()),
            choice(group, "romSizeChoice")->currentText(),
            choice(group, "ramTypeChoice")->currentText(),
            choice(group, "ramSizeChoice")->currentText(),
            choice(group, "burnTypeChoice")->currentText()};
}

// Labels are in bits while getRamSize() gives bytes: 64 Kbit is 64 * 1024 / 8 = 8192. The order
// matters, since items() is compared with the whole list and setRamSize() takes a row number.
const QStringList kSramLabels{"64 Kbit", "256 Kbit", "1 Mbit", "2 Mbit", "4 Mbit"};
const QStringList kEepromLabels{"1 Kbit", "8 Kbit", "16 Kbit"};

} // namespace

// Qt Test calls a slot once for each row of the function with the same name and _data. Tests that
// need a group build their own, so no pick carries over to the next row.
class TestSettingWSC : public QObject {
    Q_OBJECT
  private slots:
    void starts_with_defaults()
    {
        SettingWSC group;
        QCOMPARE(group.title(), QString("Settings"));
        QCOMPARE(state(group),
                 QStringList({"524288", "0", "0", "0", "4 Mb", "NONE", "NONE", "STABLE"}));
        QCOMPARE(items(choice(group, "ramSizeChoice")), QStringList{"NONE"});
        QCOMPARE(group.getCheckType(), false);
        group.findChild<QCheckBox *>("verifyBox")->click();
        QCOMPARE(group.getCheckType(), true);
    }

    void user_picks_data()
    {
        QTest::addColumn<QList<Pick>>("picks");
        QTest::addColumn<QStringList>("ramSizeItems");
        QTest::addColumn<QStringList>("expected");

        const QStringList none{"NONE"};
        QTest::newRow("8 Mb") << QList<Pick>{{"romSizeChoice", "8 Mb"}} << none
                              << QStringList{"1048576", "0",    "0",    "0",
                                             "8 Mb",    "NONE", "NONE", "STABLE"};
        QTest::newRow("128 Mb") << QList<Pick>{{"romSizeChoice", "128 Mb"}} << none
                                << QStringList{"16777216", "0",    "0",    "0",
                                               "128 Mb",   "NONE", "NONE", "STABLE"};
        QTest::newRow("FAST") << QList<Pick>{{"burnTypeChoice", "FAST"}} << none
                              << QStringList{"524288", "0",    "0",    "1",
                                             "4 Mb",   "NONE", "NONE", "FAST"};
        QTest::newRow("SRAM") << QList<Pick>{{"ramTypeChoice", "SRAM"}} << kSramLabels
                              << QStringList{"524288", "1",    "8192",    "0",
                                             "4 Mb",   "SRAM", "64 Kbit", "STABLE"};
        QTest::newRow("SRAM, 256 Kbit")
            << QList<Pick>{{"ramTypeChoice", "SRAM"}, {"ramSizeChoice", "256 Kbit"}} << kSramLabels
            << QStringList{"524288", "1", "32768", "0", "4 Mb", "SRAM", "256 Kbit", "STABLE"};
        QTest::newRow("EEP") << QList<Pick>{{"ramTypeChoice", "EEP"}} << kEepromLabels
                             << QStringList{"524288", "2",   "128",    "0",
                                            "4 Mb",   "EEP", "1 Kbit", "STABLE"};
        QTest::newRow("EEP, 16 Kbit")
            << QList<Pick>{{"ramTypeChoice", "EEP"}, {"ramSizeChoice", "16 Kbit"}} << kEepromLabels
            << QStringList{"524288", "2", "2048", "0", "4 Mb", "EEP", "16 Kbit", "STABLE"};
        // 4 Mbit is row 4 of the SRAM list, but the EEP list ends at row 2. The size must fall
        // back to row 0, 1 Kbit or 128 bytes, and not keep 524288.
        QTest::newRow("SRAM, 4 Mbit, then EEP")
            << QList<Pick>{{"ramTypeChoice", "SRAM"},
                           {"ramSizeChoice", "4 Mbit"},
                           {"ramTypeChoice", "EEP"}}
            << kEepromLabels
            << QStringList{"524288", "2", "128", "0", "4 Mb", "EEP", "1 Kbit", "STABLE"};
        QTest::newRow("SRAM, 1 Mbit, then NONE again")
            << QList<Pick>{{"ramTypeChoice", "SRAM"},
                           {"ramSizeChoice", "1 Mbit"},
                           {"ramTypeChoice", "NONE"}}
            << none << QStringList{"524288", "0", "0", "0", "4 Mb", "NONE", "NONE", "STABLE"};
        // The last pick does not change the shown type, so only activated() fires. The size must
        // still go from 2 Mbit back to 64 Kbit, which a group listening for index changes alone
        // would miss.
        QTest::newRow("same RAM type picked again rebuilds the sizes")
            << QList<Pick>{{"ramTypeChoice", "SRAM"},
                           {"ramSizeChoice", "2 Mbit"},
                           {"ramTypeChoice", "SRAM"}}
            << kSramLabels
            << QStringList{"524288", "1", "8192", "0", "4 Mb", "SRAM", "64 Kbit", "STABLE"};
    }
    void user_picks()
    {
        QFETCH(QList<Pick>, picks);
        QFETCH(QStringList, ramSizeItems);
        QFETCH(QStringList, expected);
        SettingWSC group;
        for (const Pick &p : picks)
            pick(group, p);
        QCOMPARE(items(choice(group, "ramSizeChoice")), ramSizeItems);
        QCOMPARE(state(group), expected);
    }

    // The Info operation's order: ROM size, RAM type (value and choice), RAM size.
    void header_applied_data()
    {
        QTest::addColumn<int>("romSize");
        QTest::addColumn<int>("ramType");
        QTest::addColumn<int>("ramSize");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("8 Mb, SRAM 256 Kbit")
            << 1048576 << 1 << 32768
            << QStringList{"1048576", "1", "32768", "0", "8 Mb", "SRAM", "256 Kbit", "STABLE"};
        QTest::newRow("unknown ROM size keeps 16 Mb")
            << 131072 << 0 << 0
            << QStringList{"2097152", "0", "0", "0", "16 Mb", "NONE", "NONE", "STABLE"};
        QTest::newRow("EEP 16 Kbit")
            << 4194304 << 2 << 2048
            << QStringList{"4194304", "2", "2048", "0", "32 Mb", "EEP", "16 Kbit", "STABLE"};
        // 32768 bytes is 256 Kbit, a row of the SRAM list only. The search must stay within the
        // list of the current type, so EEP keeps its first row, 128 bytes.
        QTest::newRow("EEP with an SRAM size keeps 1 Kbit")
            << 4194304 << 2 << 32768
            << QStringList{"4194304", "2", "128", "0", "32 Mb", "EEP", "1 Kbit", "STABLE"};
        // 1024 bytes would be 8 Kbit, a label of the EEP list and not of the SRAM one, so the
        // first SRAM row stays.
        QTest::newRow("SRAM with an unknown size keeps 64 Kbit")
            << 524288 << 1 << 1024
            << QStringList{"524288", "1", "8192", "0", "4 Mb", "SRAM", "64 Kbit", "STABLE"};
        QTest::newRow("no save memory ignores a size")
            << 16777216 << 0 << 8192
            << QStringList{"16777216", "0", "0", "0", "128 Mb", "NONE", "NONE", "STABLE"};
    }
    void header_applied()
    {
        QFETCH(int, romSize);
        QFETCH(int, ramType);
        QFETCH(int, ramSize);
        QFETCH(QStringList, expected);
        SettingWSC group;
        group.selectRomSize(2097152); // a size other than the default, to see it kept
        group.selectRomSize(romSize);
        // The type goes before the size because it decides which sizes selectRamSize() can find:
        // 2048 is there for EEP but not for SRAM.
        group.setRamType(ramType);
        // The type value doubles as the row number: NONE is 0, SRAM 1 and EEP 2.
        choice(group, "ramTypeChoice")->setCurrentIndex(ramType);
        group.selectRamSize(ramSize);
        QCOMPARE(state(group), expected);
    }

    // Called from the program, the setters keep choice and value together and
    // refuse indexes that are no row of their table.
    void setters_keep_choice_and_value_together()
    {
        SettingWSC group;
        group.setRomSize(3);
        group.setRamType(1);
        group.setRamSize(4);
        group.setFlaType(1);
        const QStringList set{"4194304", "1", "524288", "1", "32 Mb", "SRAM", "4 Mbit", "FAST"};
        QCOMPARE(state(group), set);
        // Each of these calls must leave both value and choice alone. Rows 5 and 3 are one past
        // the end of the five SRAM sizes and the three RAM types, and -1 is what QComboBox uses
        // for no selection.
        group.setRomSize(6);
        group.setRamSize(5);
        group.setRamType(3);
        group.setFlaType(-1);
        QCOMPARE(state(group), set);
    }

    void slots_in_order()
    {
        const QMetaObject &meta = SettingWSC::staticMetaObject;
        QStringList signatures;
        // methodOffset() skips the inherited methods. The meta-object lists slots in the order of
        // their declaration and its signatures leave out the return type, so adding, renaming or
        // moving a slot in SettingWSC calls for the same change in the list below.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            if (meta.method(i).methodType() == QMetaMethod::Slot)
                signatures << meta.method(i).methodSignature();
        QCOMPARE(signatures, QStringList({"setRomSize(int)", "setRamSize(int)", "setRamType(int)",
                                          "setFlaType(int)", "getRomSize()", "getRamSize()",
                                          "getRamType()", "getFlaType()", "getCheckType()"}));
    }
};

QTEST_MAIN(TestSettingWSC)
#include "setting_wsc_test.moc"
