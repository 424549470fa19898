// Keyboard mnemonics (Alt+letter) for controls whose texts the catalogues
// key without one: the "&" goes into the translated text when the control
// is built, so "Dump" stays the key of its translations. In a text written
// in Latin letters the key's letter is underlined where it stands
// ("&Dump"); in any other, or without that letter, the key follows the
// text in brackets, before a closing colon or "..." ("导出 ROM(&D)"), as
// Chinese and Japanese programs write it. A translation that carries a
// mnemonic of its own keeps it.
#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

QString with_mnemonic(const QString &text, QChar key);
// The words shown, without the mnemonic: "&Dump" and "导出 ROM(&D)" give
// "Dump" and "导出 ROM"; "&&" gives "&".
QString without_mnemonic(const QString &text);
// The key of the text's mnemonic, upper case; none for a text without one.
QChar mnemonic_key(const QString &text);
// The name a label gives the control it labels: its words without the
// mnemonic and the closing colon ("R&OM SIZE:" gives "ROM SIZE").
QString label_words(const QString &label);

// Gives a push button or check box the mnemonic `key`; a screen reader
// still hears its words alone as its name, and the key as its shortcut.
void add_mnemonic(QAbstractButton *button, char key);
// Gives `label` the mnemonic `key`, which moves the focus to `buddy`; the
// label's words become the buddy's name too.
void add_mnemonic(QLabel *label, QWidget *buddy, char key);
