// Facts fixed when the program is built.
#pragma once

#include <QString>

// The build date as month abbreviation, day and year ("Feb 1 2020").
QString build_date();
// Turns a compiler date ("Feb  1 2020", the day padded to two places) into
// the shown form ("Feb 1 2020").
QString normalised_date(const char *compiler_date);
// The product's web address (the build setting DERORUV_WEB_ADDRESS).
QString web_address();
