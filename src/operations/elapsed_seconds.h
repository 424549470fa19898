// How the timing lines give seconds: short runs with a tenth, so a dump of
// under a second does not read "0S" beside a report that times it exactly.
#pragma once

#include <QString>

inline QString elapsed_seconds(qint64 ms)
{
    if (ms < 10000)
        return QString::number(double(ms) / 1000.0, 'f', 1);
    return QString::number(ms / 1000);
}
