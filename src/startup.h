// The start-up choices made before the main window is built.
#pragma once

#include <QString>

class QTranslator;

enum class Translation { None, Chinese, Japanese };

// Chooses the catalogue in `dir`: "deroruv_chs.qm" if that file exists,
// otherwise "deroruv_jpn.qm" if it exists, otherwise none. The choice rests
// on existence alone: the chosen file is loaded into `translator`, which is
// installed even when loading fails (then the source texts show).
Translation install_translation(QTranslator &translator, const QString &dir);

// Forces the Fusion style (over any -style option), sets the window icon
// where the executable carries none, and installs the translation beside
// the executable. Call once the application object exists.
Translation prepare_application(QTranslator &translator);
