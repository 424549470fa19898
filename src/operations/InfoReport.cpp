/*
 * Words a cartridge report as console lines, choosing by status first. Statuses that mean the
 * reader could not be used return one or two lines and look at no cartridge data. Ok and
 * NoResponse go on to the flash part, and only Ok reaches the game and header parts.
 */
#include "operations/InfoReport.h"

#include "checks/rom_header.h"
#include "operations/DumpCheck.h"
#include "operations/setting_tables.h"

// The number is cast to the enum, and a value that matches no case falls out of the switch to the
// empty string.
QString InfoReport::flash_type_text(int speed)
{
    switch (static_cast<FlashSpeed>(speed)) {
    case kLowSpeed:
        return tr("FLASH TYPE: LOW SPEED");
    case kHighSpeed:
        return tr("FLASH TYPE: HIGH SPEED");
    case kFastSpeed:
        return tr("FLASH TYPE: FAST SPEED");
    }
    return QString();
}

QStringList InfoReport::lines(ReportStatus status, const CartridgeReport &report)
{
    // No default case: each status is listed.
    switch (status) {
    case ReportStatus::NoReader:
        return {tr("Can not found WSC Driver."),
                tr("Plug in the reader and wait for its drive to appear (see Troubleshooting "
                   "in the README).")};
    // The same first line as for a missing reader, with advice that names the drive, so
    // bootloader_drive must hold its letter for this status.
    case ReportStatus::InBootloader:
        return {tr("Can not found WSC Driver."),
                tr("The reader (drive %1:) runs its bootloader: a firmware update did not "
                   "finish. Press Update to restore its firmware.")
                    .arg(QLatin1Char(report.bootloader_drive))};
    case ReportStatus::InUse:
        return {tr("The reader is in use by another program.")};
    case ReportStatus::Unlockable:
        return {
            tr("The reader cannot be locked: %1").arg(QString::fromStdString(report.lock_problem))};
    case ReportStatus::InitFailed:
        return {tr("Initialize device error.")};
    // These two go on below, as flash data may have been read in either case.
    case ReportStatus::Ok:
    case ReportStatus::NoResponse:
        break;
    }

    QStringList out;
    const FlashInfo &flash = report.flash;
    if (report.flash_answered) {
        out << tr("\r\n--Flash cart information--");
        if (flash.size != 0) {
            // Sizes are kept in bytes: 8388608 is shown as 8192KB.
            out << tr("FLASH SIZE: ") + QString::number(flash.size / 1024) + tr("KB");
            out << flash_type_text(flash.speed);
        } else {
            out << tr("Unknow FLASH SIZE: ") + QString::number(flash.manufacturer) + tr(".") +
                       QString::number(flash.device);
        }
    }
    // Stops before the game data and the footer, which are worded only for a cartridge that
    // responded.
    if (status == ReportStatus::NoResponse)
        return out << tr("Device no response.");

    const GameInfo &game = report.game;
    if (game.rom_size == 0) {
        // The code that could not be decoded, for the user to report.
        out << tr("Can not detect cartridge infomation.") +
                   QString::number(report.header()[kHeaderRomSizeCode]);
    } else {
        out << tr("\r\n--Game information--");
        out << tr("ROM SIZE: ") + QString::number(game.rom_size / 1024) + tr("KB");
        out << tr("RAM SIZE: ") + QString::number(game.save_size) + tr("B");
        // save_type is used directly as an index, so it must lie within kRamTypes.
        out << tr("RAM TYPE: ") + QLatin1String(kRamTypes[game.save_type].label);
    }
    const checks::RomHeader header = checks::decode_footer(report.footer);
    out << DumpCheck::header_lines(header);
    out << DumpCheck::stored_checksum_line(header);
    return out;
}
