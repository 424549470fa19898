// The start-up choices made before the main window is built.
#pragma once

#include "catalogue.h"

// Forces the Fusion style (over any -style option), sets the window icon
// where the executable carries none, and installs the translation beside
// the executable. Call once the application object exists.
Translation prepare_application(QTranslator &translator);
