// Facts fixed when the program is built.
#pragma once

#include <QString>
#include <QUrl>

// The build date as month abbreviation, day and year ("Feb 1 2020"): the
// date of the source's last commit (cmake/build_date.cmake).
QString build_date();
// Turns a compiler date ("Feb  1 2020", the day padded to two places) into
// the shown form ("Feb 1 2020").
QString normalised_date(const char *compiler_date);
// The documentation file `name` ("README.md", "LICENSE") where an
// installation puts it relative to the executable's folder `executable_dir`
// (bin/ -> share/doc/deroruv/; the build tree keeps the same layout), or
// beside the executable, as a portable folder holds it, when only that
// one exists.
QUrl documentation_file(const QString &executable_dir, const QString &name);
// The address the About page links: the build setting DERORUV_WEB_SITE
// when a packager gives one, otherwise the installed README.
QString web_address();
