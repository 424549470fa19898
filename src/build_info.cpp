#include "build_info.h"

QString buildDate()
{
    return normalisedDate(__DATE__);
}

QString normalisedDate(const char *compilerDate)
{
    return QString::fromLatin1(compilerDate).simplified();
}

QString webAddress()
{
    return QStringLiteral(DERORUV_WEB_ADDRESS);
}
