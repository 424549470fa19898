// Which reader a run talks to. The command line looks at every attached
// reader first, so it can list them, refuse an ambiguous choice and name the
// one it uses; the run then looks at that drive alone.
#pragma once

#include "reader_listing.h"

#include <QString>

// Picks the reader for a run among those `setup` reaches: the one `wanted`
// names (a letter such as "E:" or a mount point), else the only suitable
// one. `maintenance` accepts a reader in its bootloader. A reader another
// program holds counts too: the run itself waits a moment for it, then
// says it is in use. An exit code other than success comes with a message
// for the user.
int choose_reader(const ReaderSetup &setup, const QString &wanted, bool maintenance,
                  AttachedReader *chosen, QString *message);
