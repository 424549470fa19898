/*
 * Turns compile-time settings into display text and links, with the installed README as fallback
 * when no web address was set.
 */
#include "build_info.h"

#include <QCoreApplication>
#include <QDir>

QString build_date()
{
    // __DATE__ is fixed when this source is compiled, not when the program is linked.
    return normalised_date(__DATE__);
}

QString normalised_date(const char *compiler_date)
{
    return QString::fromLatin1(compiler_date).simplified();
}

QUrl documentation_file(const QString &executable_dir, const QString &name)
{
    return QUrl::fromLocalFile(
        QDir::cleanPath(executable_dir + QLatin1String("/" DERORUV_DOC_FROM_BIN "/") + name));
}

QString web_address()
{
    const QString configured = QStringLiteral(DERORUV_WEB_SITE);
    if (!configured.isEmpty())
        return configured;
    return documentation_file(QCoreApplication::applicationDirPath(), QStringLiteral("README.md"))
        .toString();
}
