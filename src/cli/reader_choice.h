// Which reader a run talks to. The command line looks at every attached
// reader first, so it can list them, refuse an ambiguous choice and name the
// one it uses; the run then looks at that drive alone.
#pragma once

#include "cli/exit_codes.h"
#include "operations/reader_listing.h"

#include <QString>
#include <QStringList>

#include <vector>

// Picks the reader for a run among those `setup` reaches: the one `wanted`
// names (a letter such as "E:" or a mount point), else the only suitable
// one. `maintenance` accepts a reader in its bootloader; without it, a
// reader found only in its bootloader is no reader, and the message says an
// update did not finish. A reader another program holds counts too: the run
// itself waits a moment for it, then says it is in use. A listing held
// past the time limit is a failure. An ending other than success comes
// with the message for the user (one line each).
Ending choose_reader(const ReaderSetup &setup, const QString &wanted, bool maintenance,
                     AttachedReader *chosen, QStringList *message);

// The readers attached now, listed on a thread of their own that the
// command waits for at most the reader time limit of `setup`: a reader that
// stops answering holds that thread, left to end on its own, and never the
// command. False, with the message for the user, when the listing did not
// end in time.
bool list_readers(const ReaderSetup &setup, std::vector<AttachedReader> *readers,
                  QStringList *message);

// What to do when no reader is found (English, one line each).
QStringList no_reader_hint();
