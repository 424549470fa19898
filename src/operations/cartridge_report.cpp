#include "operations/cartridge_report.h"

#include "operations/cartridge_reach.h"

ReportStatus read_cartridge_report(ReaderSession &session, CartridgeReport *report, bool with_chip)
{
    switch (reach_cartridge_reader(session, &report->bootloader_drive)) {
    case Reach::Ok:
        break;
    case Reach::NoReader:
        return ReportStatus::NoReader;
    case Reach::InBootloader:
        return ReportStatus::InBootloader;
    case Reach::InUse:
        return ReportStatus::InUse;
    case Reach::InitFailed:
        return ReportStatus::InitFailed;
    }
    // Bank 255's end holds the header; the chip detection leaves the bank
    // register on it.
    if (with_chip)
        report->flash_answered = detect_flash_chip(session, &report->flash) == 1;
    if (!read_rom_footer(session, report->footer, !with_chip))
        return ReportStatus::NoResponse;
    decode_game_header(report->header(), &report->game);
    return ReportStatus::Ok;
}
