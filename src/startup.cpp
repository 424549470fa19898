#include "startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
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
    QCoreApplication::installTranslator(&translator);
    return chosen;
}

Translation prepare_application(QTranslator &translator)
{
    // Set after the application object exists, so it beats -style.
    QApplication::setStyle(QStringLiteral("fusion"));
#ifndef Q_OS_WIN
    // On Windows the window takes the executable's IDI_ICON1.
    QIcon icon;
    icon.addFile(QStringLiteral(":/src/images/deroruv-16.png"));
    icon.addFile(QStringLiteral(":/src/images/deroruv-32.png"));
    QApplication::setWindowIcon(icon);
#endif
    return install_translation(translator, QCoreApplication::applicationDirPath());
}
