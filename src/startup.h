// The start-up choices made before the main window is built.
#pragma once

#include "operations/catalogue.h"

// When the program's catalogue for `chosen` has loaded into `program`, also
// loads Qt's own catalogue of that language into `toolkit` and installs it,
// so that the toolkit's dialogs (the file dialog) speak the same language.
// Looked up in `dir`, where a Windows installation puts it, in its
// "languages" folder, where the portable zip keeps it, and its
// "translations" folder, then in Qt's installed translations. False when
// nothing was installed.
bool install_toolkit_translation(QTranslator &toolkit, const QTranslator &program,
                                 Translation chosen, const QString &dir);

// Forces the Fusion style (over any -style option), sets the window icon
// where the executable carries none, and installs the translation beside
// the executable with Qt's own for the same language. Call once the
// application object exists.
Translation prepare_application(QTranslator &translator, QTranslator &toolkit);
