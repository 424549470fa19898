// How much save memory a cartridge answers to when neither its header nor
// the user names the size. Save memory smaller than the space the save bank
// register reaches repeats: offset P shows offset 0 again once the memory
// holds P bytes or fewer. Content alone proves nothing (a blank or doubled
// save repeats too), so offset 0 is changed for a moment and the offsets
// that read like it are asked whether they changed with it; it is put back
// and read back before the answer is given, and on any failure that leaves
// the reader still answering, before anything else.
#pragma once

#include "device/reader_session.h"

#include <cstdint>

struct SaveProbe {
    // The smallest power of two P below the limit (from the smallest SRAM a
    // cartridge has) at which the save memory repeats; the limit when it
    // does not repeat below it; 0 when offset 0 does not keep a write (no
    // save memory answers). -1 when the reader did not answer or offset 0
    // did not read as before again.
    int size = -1;
    // Offset 0 was written with another value (or its write was sent and
    // may have been taken), and whether it reads as before again.
    bool changed = false;
    bool restored = true;
    uint8_t first = 0; // offset 0 as it was
};

// Probes up to `limit` bytes. Nothing is written when every such offset
// already reads otherwise than offset 0. `known` (or null) holds the first
// `limit` bytes of save memory as a confirmed read (the backup) has just
// given them, so that only the write and the reads after it go to the
// reader.
SaveProbe probe_save_memory(ReaderSession &session, int limit, const uint8_t *known = nullptr);
