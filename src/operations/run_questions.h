// What a run asks its front end before it does what cannot be undone:
// FLASH once it knows the chip and the cartridge's header, before the chip
// erase; the firmware update once it knows the reader can take the image,
// before the reader restarts into its bootloader. The run asks through the
// operation runner and waits on its own thread; the window and the command
// line show the same words and give the answer.
#pragma once

#include "device/flash_chip.h"
#include "operations/cartridge_reach.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <functional>

struct FlashQuestion {
    QString file;          // the image to be written
    int32_t file_size = 0; // its bytes
    FlashInfo chip;        // the chip to be erased (size 0: not a known chip)
    // The last 16 bytes of the cartridge's ROM as it reads now, its header
    // among them.
    uint8_t footer[kFooterBytes] = {};
    int32_t backup_size = 0; // the bytes "Dump it first" reads: the whole chip
};

enum class FlashAnswer {
    DumpFirst, // dump the cartridge into the data folder's rom-backups, then erase
    Erase,     // erase and program
    Cancel,    // nothing is erased or written
};
// Called on the run's own thread, which waits for it.
using FlashAnswerFn = std::function<FlashAnswer(const FlashQuestion &)>;

struct UpdateQuestion {
    QString reader;  // the reader's identification now
    int version = 0; // the version of the firmware the program carries
};
// True to go on; called on the run's own thread, which waits for it.
using UpdateAnswerFn = std::function<bool(const UpdateQuestion &)>;

class RunQuestions {
    Q_DECLARE_TR_FUNCTIONS(RunQuestions)
  public:
    // What will be erased and what will be written.
    static QString flash_text(const FlashQuestion &question);
    // That the update cannot be cancelled and the reader must stay plugged in.
    static QString update_text(const UpdateQuestion &question);
};
