/*
 * Puts an "&" marker into control texts, takes it out again and reads its key, with one search for
 * the marker behind all three. A text that already has a marker passes through unchanged, so
 * adding one twice has no further effect. The functions for controls set the visible text first
 * and derive the accessible name from it.
 */
#include "ui/mnemonic.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// Where the mnemonic's "&" stands, or -1. "&&" is a literal "&".
int marker_at(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return i;
        // Steps over the second "&" as well, or "&&D" would seem to have a marker at 1.
        ++i;
    }
    return -1;
}

bool latin_letters_only(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetter() && c.script() != QChar::Script_Latin)
            return false;
    return true;
}

// The end of the words, before a closing colon, "..." or blank.
int words_end(const QString &text)
{
    static const QString kClosing = QStringLiteral(":：.… ");
    int end = text.size();
    while (end > 0 && kClosing.contains(text[end - 1]))
        --end;
    return end;
}

} // namespace

QString with_mnemonic(const QString &text, QChar key)
{
    if (marker_at(text) >= 0)
        return text;
    if (latin_letters_only(text)) {
        // The exact case is tried first: "Read Dump" with D becomes "Read &Dump", not "Rea&d
        // Dump".
        int at = text.indexOf(key, 0, Qt::CaseSensitive);
        if (at < 0)
            at = text.indexOf(key, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return text.left(at) + QLatin1Char('&') + text.mid(at);
    }
    const int end = words_end(text);
    return text.left(end) + QStringLiteral("(&") + key.toUpper() + QLatin1Char(')') + text.mid(end);
}

QString without_mnemonic(const QString &text)
{
    QString plain = text;
    const int at = marker_at(plain);
    // In "ROM(&D)" the marker is at 4, so the four characters from 3 on go, brackets included.
    if (at > 0 && plain[at - 1] == QLatin1Char('(') && at + 2 < plain.size() &&
        plain[at + 2] == QLatin1Char(')'))
        plain.remove(at - 1, 4);
    else if (at >= 0)
        plain.remove(at, 1);
    // Pairs are reduced only after the search; done earlier, they would leave a single "&" that
    // looks like a marker.
    return plain.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QChar mnemonic_key(const QString &text)
{
    const int at = marker_at(text);
    return at < 0 ? QChar() : text[at + 1].toUpper();
}

QString label_words(const QString &label)
{
    const QString plain = without_mnemonic(label);
    return plain.left(words_end(plain));
}

void add_mnemonic(QAbstractButton *button, char key)
{
    button->setText(with_mnemonic(button->text(), QLatin1Char(key)));
    button->setAccessibleName(without_mnemonic(button->text()));
}

void add_mnemonic(QLabel *label, QWidget *buddy, char key)
{
    label->setText(with_mnemonic(label->text(), QLatin1Char(key)));
    label->setBuddy(buddy);
    const QString words = label_words(label->text());
    label->setAccessibleName(words);
    buddy->setAccessibleName(words);
}
