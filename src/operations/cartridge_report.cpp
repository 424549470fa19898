/*
 * Collects what is known of a cartridge into one report, stopping at the first step that fails and
 * returning a status for it. The steps depend on each other: the reader must be found, then
 * initialised, then have the last bank selected before the header is read. Fields of steps not
 * reached stay as the caller passed them.
 */
#include "operations/cartridge_report.h"

#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "operations/reader_listing.h"

#include <cstring>

ReportStatus read_cartridge_report(ReaderSession &session, CartridgeReport *report, bool with_chip)
{
    if (!find_reader(session, "WSC")) {
        if (session.met_reader_in_use())
            return ReportStatus::InUse;
        report->lock_problem = session.lock_problem();
        if (!report->lock_problem.empty())
            return ReportStatus::Unlockable;
        report->bootloader_drive = reader_in_bootloader(session.setup());
        return report->bootloader_drive ? ReportStatus::InBootloader : ReportStatus::NoReader;
    }
    if (init_device(session) == 0)
        return ReportStatus::InitFailed;
    // Bank 255's end holds the header; the chip detection leaves the bank
    // register on it.
    if (with_chip)
        report->flash_answered = detect_flash_chip(session, &report->flash) == 1;
    else if (write_io(session, cartridge::kRomBankRegister, cartridge::kBankCount - 1) == 0)
        return ReportStatus::NoResponse;
    uint8_t block[1024];
    // A chip that did not answer is no failure by itself; this read decides whether the run
    // succeeds.
    if (read_window(session, cartridge::kLastKilobyte, block, sizeof block) == 0)
        return ReportStatus::NoResponse;
    // Copies block bytes 1008 to 1023, so header() starts at byte 1014.
    std::memcpy(report->footer, block + sizeof block - sizeof report->footer,
                sizeof report->footer);
    decode_game_header(report->header(), &report->game);
    return ReportStatus::Ok;
}
