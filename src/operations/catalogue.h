// The language of the program's texts: the translation catalogue that lies
// beside the executable. Qt Core only, so that the window and the command
// line speak the same language.
#pragma once

#include <QString>

class QTranslator;

enum class Translation { None, Chinese, Japanese };

// Chooses the catalogue in `dir`: "deroruv_chs.qm" if that file exists,
// otherwise "deroruv_jpn.qm" if it exists, otherwise none. The choice rests
// on existence alone: the chosen file is loaded into `translator`, which is
// installed even when loading fails (then the source texts show).
Translation install_translation(QTranslator &translator, const QString &dir);
