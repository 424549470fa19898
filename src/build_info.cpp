/*
 * Turns settings compiled in as macros into the date and the links shown to the user, looking on
 * the disk at run time to choose between two places for a documentation file.
 */
#include "build_info.h"

#include "generated/build_date.h" // DERORUV_BUILD_DATE, from the source's last commit

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString build_date()
{
    return normalised_date(DERORUV_BUILD_DATE);
}

QString normalised_date(const char *compiler_date)
{
    return QString::fromLatin1(compiler_date).simplified();
}

QUrl documentation_file(const QString &executable_dir, const QString &name)
{
    const QString installed =
        QDir::cleanPath(executable_dir + QLatin1String("/" DERORUV_DOC_FROM_BIN "/") + name);
    const QString beside = QDir(executable_dir).filePath(name);
    // When neither file exists the installed path is still returned, so the result can name a file
    // that is not there.
    return QUrl::fromLocalFile(
        !QFileInfo::exists(installed) && QFileInfo::exists(beside) ? beside : installed);
}

QString web_address()
{
    const QString configured = QStringLiteral(DERORUV_WEB_SITE);
    if (!configured.isEmpty())
        return configured;
    // toString() keeps the "file:" scheme, so the fallback is a full address as well.
    return documentation_file(QCoreApplication::applicationDirPath(), QStringLiteral("README.md"))
        .toString();
}
