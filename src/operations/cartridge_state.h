// What a FLASH or Write RAM that failed or was cancelled left in the
// cartridge, judged once from the run's outcome (its CartridgeWrites) and
// worded here for every front end: the console lines before the result
// line, the few words of the window's summary, and the command line's JSON
// and report.
#pragma once

#include "operations/outcome.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class CartridgeState {
    Q_DECLARE_TR_FUNCTIONS(CartridgeState)
  public:
    enum class Kind {
        Unchanged,        // nothing was written (or the run succeeded)
        EraseInterrupted, // the chip erase was sent and did not finish
        Blank,            // erased, nothing programmed yet
        PartlyProgrammed, // the image's first blocks, the rest blank
        Programmed,       // every block of the image, not (or badly) checked
        SaveByteChanged,  // the size probe's change of byte 0 was not undone
        SaveByteRestored, // the size probe failed, but byte 0 is as it was
        SavePartlyWritten,
        SaveWritten, // every page of the save, not (or badly) checked
    };

    static Kind of(const Outcome &outcome);
    // For the command line's JSON ("partly-programmed").
    static const char *keyword(Kind kind);
    // The console's lines after the run's failure line; none when the run
    // changed nothing.
    static QStringList lines(const Outcome &outcome);
    // The summary's words ("5 of 32 blocks programmed"); empty when the run
    // changed nothing.
    static QString brief(const Outcome &outcome);
};
