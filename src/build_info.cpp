#include "build_info.h"

QString build_date()
{
    return normalised_date(__DATE__);
}

QString normalised_date(const char *compiler_date)
{
    return QString::fromLatin1(compiler_date).simplified();
}

QString web_address()
{
    return QStringLiteral(DERORUV_WEB_ADDRESS);
}
