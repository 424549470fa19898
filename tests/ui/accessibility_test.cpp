// The window as a keyboard and screen-reader user meets it, in each
// language the program speaks: every control has a name of its own (each
// settings choice its label's, not the value it shows) and an Alt+letter
// of its own that reaches it, Tab goes through the controls as they are
// laid out, the focus is plainly seen on every stop, and after a run the
// focus is back on the button that started it.
#include "TabDialog.h"
#include "support/console_paragraphs.h"
#include "support/gated_volume.h"
#include "support/reader_rig.h"
#include "ui/TabWSC.h"
#include "ui/file_dialog.h"
#include "ui/mnemonic.h"
#include "virtual-reader/sample_rom.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The WSC tab's focus stops in the order Tab visits them from the first
// setting (Cancel is off while nothing runs), then the tab bar.
const QStringList kTabOrder{
    "romSizeChoice",  "ramSizeChoice", "ramTypeChoice", "burnTypeChoice",     "verifyBox",
    "readTwiceBox",   "backupBox",     "reportBox",     "readRomTwiceBox",    "checkFileButton",
    "addDatButton",   "infoButton",    "dumpButton",    "readRamButton",      "flashButton",
    "writeRamButton", "updateButton",  "console",       "qt_tabwidget_tabbar"};

// The settings choices and the labels that name them, in the catalogue's
// words.
const std::pair<const char *, const char *> kChoiceLabels[] = {{"romSizeChoice", "ROM SIZE:"},
                                                               {"ramSizeChoice", "RAM SIZE:"},
                                                               {"ramTypeChoice", "RAM TYPE:"},
                                                               {"burnTypeChoice", "BURN TYPE:"}};

// A focus mark must differ from what it covers by at least this contrast.
constexpr double kFocusContrast = 3.0;

void add_language_rows()
{
    QTest::addColumn<QString>("language"); // "" English, else a catalogue
    QTest::newRow("English") << QString();
    QTest::newRow("Chinese") << "deroruv_chs";
    QTest::newRow("Japanese") << "deroruv_jpn";
}

// The main window on a virtual reader, shown and active, in `language`,
// with its DATs loaded (Check file and Add DAT wait for them).
struct Window {
    QTemporaryDir home;
    QTranslator translator;
    ReaderRig rig;
    std::unique_ptr<TabDialog> dialog;

    explicit Window(const QString &language, ReaderOptions options = {}) : rig(std::move(options))
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        if (!language.isEmpty() && translator.load(language, DERORUV_QM_DIR))
            QCoreApplication::installTranslator(&translator);
        dialog = std::make_unique<TabDialog>(rig.setup());
        dialog->show();
        dialog->activateWindow();
    }
    ~Window()
    {
        dialog.reset();
        QCoreApplication::removeTranslator(&translator);
        qunsetenv("XDG_DATA_HOME");
    }
    bool ready()
    {
        return QTest::qWaitForWindowActive(dialog.get()) &&
               QTest::qWaitFor([this] { return widget("checkFileButton")->isEnabled(); });
    }
    QWidget *widget(const QString &name) const
    {
        return name == "qt_tabwidget_tabbar"
                   ? dialog->findChild<QTabBar *>()
                   : dialog->findChild<TabWSC *>()->findChild<QWidget *>(name);
    }
    TabWSC &tab() const { return *dialog->findChild<TabWSC *>(); }
};

// Every interface below `root`, depth first.
void walk(QAccessibleInterface *root, QList<QAccessibleInterface *> *all)
{
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *child = root->child(i)) {
            *all << child;
            walk(child, all);
        }
    }
}

// The name a screen reader announces. Qt gives a combo box its value as
// its name on Linux and names it by the label it is labelled by there (its
// buddy), which is what the platform's screen readers announce.
QString heard_name(QAccessibleInterface *control)
{
#ifdef Q_OS_UNIX
    if (control->role() == QAccessible::ComboBox) {
        const auto labels = control->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
#endif
    return control->text(QAccessible::Name);
}

// The visible controls that take the focus, and the progress bar.
QList<QAccessibleInterface *> controls(QWidget *window)
{
    QList<QAccessibleInterface *> all, found;
    walk(QAccessible::queryAccessibleInterface(window), &all);
    for (QAccessibleInterface *i : all) {
        auto *w = qobject_cast<QWidget *>(i->object());
        // A widget whose focus goes to a proxy (the tab widget's to its
        // tab bar) is no stop of its own.
        const bool stop = w && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
        if (w && w->isVisible() && (stop || i->role() == QAccessible::ProgressBar))
            found << i;
    }
    return found;
}

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The share of the 2-pixel band just outside `widget` (its current tab, for
// the tab bar) whose pixels changed by the focus mark's contrast from
// `before` to `after` (window grabs).
double ring_share(QWidget *widget, const QImage &before, const QImage &after)
{
    const double scale = after.devicePixelRatio();
    QRect inner = widget->rect();
    if (auto *tabs = qobject_cast<QTabBar *>(widget))
        inner = tabs->tabRect(tabs->currentIndex());
    inner.moveTopLeft(widget->mapTo(widget->window(), inner.topLeft()));
    const auto device = [scale](const QRect &r) {
        return QRect(QPoint(std::lround(r.left() * scale), std::lround(r.top() * scale)),
                     QPoint(std::lround((r.right() + 1) * scale) - 1,
                            std::lround((r.bottom() + 1) * scale) - 1));
    };
    const QRect outer = device(inner.adjusted(-2, -2, 2, 2)), in = device(inner);
    int band = 0, marked = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (in.contains(x, y) || !after.rect().contains(x, y))
                continue;
            ++band;
            marked += contrast(before.pixel(x, y), after.pixel(x, y)) >= kFocusContrast;
        }
    return band ? double(marked) / band : 0;
}

QImage grab(QWidget *window)
{
    QApplication::processEvents();
    return window->grab().toImage();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        // A desktop's usual text size (the test platform picks a larger one).
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }

    void every_control_has_a_name_of_its_own_data() { add_language_rows(); }
    void every_control_has_a_name_of_its_own()
    {
        QFETCH(QString, language);
        Window w(language);
        QVERIFY(w.ready());
        QStringList names;
        for (QAccessibleInterface *control : controls(w.dialog.get())) {
            const QString name = heard_name(control);
            const QString what = QString("%1 %2 (%3, role %4)")
                                     .arg(control->object()->objectName(), name,
                                          control->object()->metaObject()->className())
                                     .arg(control->role());
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(what));
            QVERIFY2(!names.contains(name), qPrintable(what));
            // A name that is only the value shown tells nothing of what it is for.
            if (control->role() != QAccessible::PushButton &&
                control->role() != QAccessible::CheckBox)
                QVERIFY2(name != control->text(QAccessible::Value), qPrintable(what));
            names << name;
        }
        QVERIFY2(names.size() >= kTabOrder.size(), qPrintable(names.join(", ")));
    }

    // Each choice is named by its label's words, on Linux (the label it is
    // labelled by) and on Windows (its own name) alike.
    void settings_choices_are_named_by_their_labels_data() { add_language_rows(); }
    void settings_choices_are_named_by_their_labels()
    {
        QFETCH(QString, language);
        Window w(language);
        QVERIFY(w.ready());
        for (const auto &[name, label] : kChoiceLabels) {
            const QString words =
                label_words(QCoreApplication::translate("SettingWSC", label)).trimmed();
            QWidget *choice = w.widget(name);
            QCOMPARE(heard_name(QAccessible::queryAccessibleInterface(choice)), words);
            QCOMPARE(choice->accessibleName(), words);
        }
    }

    // Every button, check box and settings label has a mnemonic, the
    // screen reader is told it, and no two share a letter.
    void every_control_has_a_key_of_its_own_data() { add_language_rows(); }
    void every_control_has_a_key_of_its_own()
    {
        QFETCH(QString, language);
        Window w(language);
        QVERIFY(w.ready());
        QMap<QChar, QString> keys;
        const auto take = [&](const QString &text, const QString &what) {
            const QChar key = mnemonic_key(text);
            QVERIFY2(!key.isNull(), qPrintable(what + ": " + text));
            QVERIFY2(!keys.contains(key), qPrintable(what + " and " + keys.value(key)));
            keys.insert(key, what);
        };
        for (QAbstractButton *b : w.tab().findChildren<QAbstractButton *>()) {
            // Shown after a verified dump only (its key is that run's).
            if (b->objectName() == "renameButton")
                continue;
            take(b->text(), b->objectName());
            QVERIFY2(
                !QAccessible::queryAccessibleInterface(b)->text(QAccessible::Accelerator).isEmpty(),
                qPrintable(b->objectName()));
        }
        for (QLabel *l : w.tab().findChildren<QLabel *>())
            if (l->buddy())
                take(l->text(), l->buddy()->objectName());
        QCOMPARE(keys.size(), 19);
    }

    // Alt+letter moves to a setting, switches a check box and presses a
    // button (their file dialogs answered with no file).
    void alt_and_a_letter_reaches_its_control_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<char>("key");
        for (const char *language : {"", "deroruv_chs"})
            for (const auto &[name, key] :
                 std::initializer_list<std::pair<const char *, char>>{{"romSizeChoice", 'O'},
                                                                      {"ramSizeChoice", 'S'},
                                                                      {"ramTypeChoice", 'T'},
                                                                      {"burnTypeChoice", 'B'},
                                                                      {"verifyBox", 'V'},
                                                                      {"readTwiceBox", 'E'},
                                                                      {"backupBox", 'K'},
                                                                      {"reportBox", 'P'},
                                                                      {"readRomTwiceBox", 'M'},
                                                                      {"checkFileButton", 'H'},
                                                                      {"addDatButton", 'A'},
                                                                      {"infoButton", 'I'},
                                                                      {"dumpButton", 'D'},
                                                                      {"readRamButton", 'R'},
                                                                      {"flashButton", 'F'},
                                                                      {"writeRamButton", 'W'}})
                QTest::addRow("%s %s", *language ? language : "english", name)
                    << QString(language) << name << key;
    }
    void alt_and_a_letter_reaches_its_control()
    {
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(char, key);
        Window w(language);
        QVERIFY(w.ready());
        QWidget *target = w.widget(control);
        auto *button = qobject_cast<QAbstractButton *>(target);
        const bool checked = button && button->isChecked();
        std::unique_ptr<QSignalSpy> clicks;
        if (button)
            clicks = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
        const FileDialogAnswer none{QString()};
        QTest::keyClick(w.dialog.get(), Qt::Key(key), Qt::AltModifier);
        if (qobject_cast<QComboBox *>(target))
            QTRY_COMPARE(w.dialog->focusWidget(), target);
        else if (qobject_cast<QCheckBox *>(target))
            QTRY_COMPARE(button->isChecked(), !checked);
        else
            QTRY_COMPARE(clicks->count(), 1);
        QTRY_VERIFY(!w.tab().busy());
    }

    void tab_goes_as_the_controls_are_laid_out_data() { add_language_rows(); }
    void tab_goes_as_the_controls_are_laid_out()
    {
        QFETCH(QString, language);
        Window w(language);
        QVERIFY(w.ready());
        w.widget(kTabOrder.front())->setFocus(Qt::TabFocusReason);
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int i = 1; i <= kTabOrder.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, kTabOrder + QStringList{kTabOrder.front()});
    }

    // The About page's links are stops too, so Enter can open them.
    void tab_reaches_the_about_page_s_links()
    {
        Window w{QString()};
        QVERIFY(w.ready());
        auto *tabs = w.dialog->findChild<QTabBar *>();
        tabs->setCurrentIndex(1);
        tabs->setFocus(Qt::TabFocusReason);
        int links = 0;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto *label = qobject_cast<QLabel *>(QApplication::focusWidget());
            links += label && label->text().contains("<a href");
        }
        QVERIFY2(links >= 2, qPrintable(QString::number(links)));
    }

    // On every stop a ring of at least 3:1 contrast with what it covers
    // stands all round the control.
    void the_focus_is_plainly_seen_on_every_stop_data() { add_language_rows(); }
    void the_focus_is_plainly_seen_on_every_stop()
    {
        QFETCH(QString, language);
        Window w(language);
        QVERIFY(w.ready());
        for (const QString &name : kTabOrder) {
            QWidget *stop = w.widget(name);
            // Somewhere far from it first, for the picture without the ring.
            w.widget(name == "console" ? "romSizeChoice" : "console")->setFocus(Qt::TabFocusReason);
            const QImage before = grab(w.dialog.get());
            stop->setFocus(Qt::TabFocusReason);
            const QImage after = grab(w.dialog.get());
            const double share = ring_share(stop, before, after);
            QVERIFY2(share >= 0.9, qPrintable(QString("%1: %2").arg(name).arg(share)));
        }
    }

    // A run started from its focused button leaves the focus on it when it
    // ends; a focus the user moved during the run stays where it was put,
    // and so does one the run never took (Alt+letter from a setting).
    void the_focus_comes_back_to_the_run_s_button_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("moved");   // the user moves the focus during the run
        QTest::addColumn<QString>("from"); // started by Alt+letter from there; empty: Space
        QTest::newRow("Info") << "infoButton" << false << "";
        QTest::newRow("Dump") << "dumpButton" << false << "";
        QTest::newRow("Read RAM") << "readRamButton" << false << "";
        QTest::newRow("Dump, focus moved meanwhile") << "dumpButton" << true << "";
        QTest::newRow("Alt+D from ROM SIZE") << "dumpButton" << false << "romSizeChoice";
    }
    void the_focus_comes_back_to_the_run_s_button()
    {
        QFETCH(QString, button);
        QFETCH(bool, moved);
        QFETCH(QString, from);
        ReaderOptions options;
        options.cartridge.rom = sample_rom::generate(2);
        Window w(QString(), options);
        QVERIFY(w.ready());
        auto gate = gate_drive(w.rig.host, 'E', w.rig.volume);
        QTemporaryDir dir;
        const FileDialogAnswer file(dir.filePath("out"));
        QWidget *start = w.widget(button);
        QWidget *focused = from.isEmpty() ? start : w.widget(from);
        focused->setFocus(Qt::TabFocusReason);
        gate->close_gate();
        if (from.isEmpty())
            QTest::keyClick(start, Qt::Key_Space);
        else
            QTest::keyClick(focused, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY2(w.tab().busy(), qPrintable(paragraphs(w.tab()).join('\n')));
        QVERIFY(QApplication::focusWidget() != start);
        // The settings are off during a run (the focus moves on to the
        // console): the tab bar takes it.
        QWidget *elsewhere = w.widget("qt_tabwidget_tabbar");
        if (moved)
            elsewhere->setFocus(Qt::TabFocusReason);
        gate->open_gate();
        QTRY_VERIFY(!w.tab().busy() && start->isEnabled());
        QCOMPARE(QApplication::focusWidget(), moved ? elsewhere : focused);
    }
};

QTEST_MAIN(TestAccessibility)
#include "accessibility_test.moc"
