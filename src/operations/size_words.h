// A byte count in the one size style of every text ("8 MB", "512 KB"), as
// the Qt text that the runs' lines, the questions and both front ends use.
#pragma once

#include "checks/size_text.h"

#include <QString>

#include <cstdint>

inline QString size_words(uint64_t bytes)
{
    return QString::fromStdString(checks::size_text(bytes));
}
