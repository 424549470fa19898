#include "startup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's catalogue for each language the program speaks.
struct ToolkitCatalogue {
    Translation language;
    const char *name;
};
constexpr ToolkitCatalogue kToolkitCatalogues[] = {
    {Translation::Chinese, "qtbase_zh_CN"},
    {Translation::Japanese, "qtbase_ja"},
};

} // namespace

bool install_toolkit_translation(QTranslator &toolkit, const QTranslator &program,
                                 Translation chosen, const QString &dir)
{
    // A program catalogue that failed to load leaves the window in English:
    // the toolkit's dialogs stay English with it.
    if (program.isEmpty())
        return false;
    for (const ToolkitCatalogue &catalogue : kToolkitCatalogues) {
        if (catalogue.language != chosen)
            continue;
        const QString name = QLatin1String(catalogue.name);
        for (const QString &folder :
             {dir, dir + QStringLiteral("/languages"), dir + QStringLiteral("/translations"),
              QLibraryInfo::location(QLibraryInfo::TranslationsPath)}) {
            if (toolkit.load(name, folder))
                return QCoreApplication::installTranslator(&toolkit);
        }
    }
    return false;
}

Translation prepare_application(QTranslator &translator, QTranslator &toolkit)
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
    const QString dir = QCoreApplication::applicationDirPath();
    const Translation chosen = install_translation(translator, dir);
    install_toolkit_translation(toolkit, translator, chosen, dir);
    return chosen;
}
