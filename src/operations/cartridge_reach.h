// The first steps of every cartridge operation, Info's and the transfers':
// find the reader and initialise it, and read the game header at the end of
// bank 255. Worded once for all of them.
#pragma once

#include "device/reader_session.h"
#include "operations/outcome.h"

#include <QString>

#include <cstdint>
#include <string>

enum class Reach {
    Ok,
    NoReader,     // no reader drive found
    InBootloader, // none but a reader left in its bootloader
    InUse,        // another user (program) holds the reader
    Unlockable,   // the reader's lock cannot be taken, for another reason
    InitFailed,   // the init command was not taken
};

struct Reached {
    Reach reach = Reach::Ok;
    char bootloader = 0;      // InBootloader: the reader's drive letter
    std::string lock_problem; // Unlockable: why, in the system's words
};

// Finds the reader (label and identification "WSC...") and sends the init
// command.
Reached reach_cartridge_reader(ReaderSession &session);

// How a failed reach ends a run: its reason, its line and the advice after
// it. `not_found` and `init_error` are the operation's own words for those two.
struct ReachEnding {
    Reason reason = Reason::None;
    QString line;
    QString advice;
};
ReachEnding reach_ending(const Reached &reached, const QString &not_found,
                         const QString &init_error);

// The last 16 bytes of the ROM (from 0xFFFF0): the start-up jump, then the
// game header from 0xFFFF6 with its checksum.
constexpr int kFooterBytes = 16;
constexpr int kHeaderInFooter = 6;
// Reads them into `footer`; `select_bank` first selects bank 255 (flash chip
// detection leaves it selected). False when the reader did not answer.
bool read_rom_footer(ReaderSession &session, uint8_t *footer, bool select_bank = true);
