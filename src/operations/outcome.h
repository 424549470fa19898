// How a run ended, as a value: the window words it in its summary, the
// command line takes its exit code and JSON from it. Nothing reads the
// console's text back.
#pragma once

#include "checks/report.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// Why a run did not succeed.
enum class Reason {
    None,
    Cancelled,    // the user cancelled
    NoReader,     // no reader drive found
    InBootloader, // the only reader found runs its bootloader: an update did not finish
    ReaderInUse,  // another user (program) holds the reader
    ReaderLock,   // the reader's lock cannot be taken (it is not used unguarded)
    NotAnswering, // the reader stopped answering inside a call (time limit)
    NoResponse,   // a command or read of the reader failed
    InitFailed,   // the reader did not take the init command
    InputFile,    // the input file cannot be read, changed, or has a size refused
    OutputFile,   // the output is refused or cannot be written or put in place
    Cartridge,    // the cartridge cannot take it (no flash chip, too small, no such save)
    Timeout,      // the chip erase or a block write took too long
    VerifyFailed, // data read back differs
    Unsupported,  // the reader or its bootloader is not one the update fits
    UpdateFailed, // the firmware update failed after it began
};

// A short English word for a reason, for the command line's JSON.
const char *reason_keyword(Reason reason);

// What contradicts the data of a run that did all its work.
enum class Doubt {
    None,
    Incomplete,       // the dump is shorter than the cartridge its header names
    CloseToDatEntry,  // the image is the size of a DAT entry but not it, and its
                      // checksum disagrees with its header: a bad read is likely
    ChecksumMismatch, // the image's sum is not the one its header stores
    PastSaveMemory,   // a save larger than the save memory was written, as asked
    BlankRom,         // the dump holds one byte value throughout: no cartridge,
                      // or one the reader does not reach (its contacts)
};
const char *doubt_keyword(Doubt doubt);

// What the checks of a dump or save read found, and where its files went.
struct CheckFindings {
    checks::Report report; // scan, settings, DAT verdict (its entry stays
                           // valid while the DATs it was found in are loaded)
    checks::SizeFindings size;
    QString trimmed;          // the cartridge-sized copy, when one was written
    QStringList report_files; // the report files written whole
};

struct CartridgeIdentity;
// What a FLASH or Write RAM run has changed in the cartridge so far, kept by
// the run as it goes, so that a failure or cancel can say what the cartridge
// holds now (cartridge_state.h words it).
struct CartridgeWrites {
    // FLASH: the image's 64 KB blocks; the chip erase was sent, and it
    // ended; the image's first blocks, in its order, that the cartridge
    // holds now (the rest of the chip is blank).
    int blocks = 0;
    bool erase_sent = false;
    bool erased = false;
    int blocks_done = 0;
    // Write RAM: the save's pages (1 for a save smaller than a page) and
    // how many of them are written.
    int pages = 0;
    int pages_done = 0;
    // A block or page was being written when the run ended: the one after
    // those done may be partly written.
    bool writing = false;
    // Write RAM: the copy of the save memory made before the first write.
    QString backup;
    // A size probe of the save memory that failed had changed its first
    // byte for a moment; whether that byte reads as before again, and its
    // value before the probe.
    bool probe_changed = false;
    bool probe_restored = false;
    int probe_byte = 0;
};

struct Outcome {
    enum class Result { Success, Failure, Cancelled };
    Result result = Result::Failure;
    Reason reason = Reason::None;
    // The console line that said why (translated); empty on success.
    QString reason_text;
    // Save write and flash verify: blocks that read back differently, and
    // the file offset of the first differing byte (-1: none).
    int differing_blocks = 0;
    int64_t first_difference = -1;
    // Dump and save read: what the checks found; null otherwise.
    std::shared_ptr<const CheckFindings> checks;
    // Bytes the run read or wrote (its size when it came from the header).
    int64_t size = 0;
    // Dump: what the cartridge's header gives, and where its data was found
    // to end (more when the header says too little); 0 when not read.
    int64_t header_size = 0;
    int64_t data_size = 0;
    // Flash: blocks of the image that were all 0xFF and were not sent after
    // the chip erase (the verify reads them all the same).
    int blank_blocks_skipped = 0;
    // Save write: the file was larger than the save memory and was written
    // all the same, as the user allowed.
    bool wrote_past_memory = false;
    // Files the run wrote and left in place (image, copies, reports, backup).
    QStringList files;
    // Files a successful run was to write beside its image but could not
    // (reports, the cartridge-sized copy); the image itself is good.
    QStringList not_written;
    // The identification of the reader the run used; empty before it found one.
    QString reader;
    // Info: what it read of the cartridge (its flash chip, the header).
    std::shared_ptr<const CartridgeIdentity> cartridge;
    // The user called the run off at a question before it began (a dump's
    // size): nothing was done, and there is nothing to show.
    bool called_off = false;
    // FLASH and Write RAM: what the run changed in the cartridge.
    CartridgeWrites writes;

    bool succeeded() const { return result == Result::Success; }
};

// The first doubt about a successful run's data; None when nothing
// contradicts it (a DAT's known-good image never is in doubt).
Doubt doubt_about(const Outcome &outcome);
