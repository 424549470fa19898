#include "startup.h"

#include <QApplication>
#include <QIcon>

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
