/*
 * Looks for the Chinese catalogue, then the Japanese one, and installs the first that exists for
 * the whole application.
 */
#include "operations/catalogue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

Translation install_translation(QTranslator &translator, const QString &dir)
{
    const QString chinese = dir + QStringLiteral("/deroruv_chs.qm");
    const QString japanese = dir + QStringLiteral("/deroruv_jpn.qm");
    Translation chosen = Translation::None;
    QString file;
    if (QFileInfo::exists(chinese)) {
        chosen = Translation::Chinese;
        file = chinese;
    } else if (QFileInfo::exists(japanese)) {
        chosen = Translation::Japanese;
        file = japanese;
    } else {
        return Translation::None;
    }
    // A file that cannot be loaded leaves the translator empty: English.
    (void)translator.load(file);
    // Qt keeps a pointer, not a copy: the caller must keep `translator` alive while its texts are
    // wanted.
    QCoreApplication::installTranslator(&translator);
    return chosen;
}
