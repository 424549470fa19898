/*
 * Turns what was read of a cartridge into console lines, in the order flash chip, game, decoded
 * header. A reader that could not be used ends the list at once; a cartridge that did not respond
 * ends it after the flash part. The header wording comes from DumpCheck, so Info and a dump
 * describe a header in the same words.
 */
#include "operations/InfoLines.h"

#include "checks/rom_header.h"
#include "operations/DumpCheck.h"
#include "operations/setting_tables.h"

// A speed outside the three known ones gives an empty string, which the caller still adds as an
// empty line.
QString InfoLines::flash_type_text(int speed)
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

QStringList InfoLines::lines(Reason reason, const CartridgeIdentity &report)
{
    // Info's steps stop there when the reader cannot be used.
    if (report.reached.reach != Reach::Ok) {
        // The advice line is added only when there is one, so the list has one or two lines.
        const ReachEnding stopped = reach_ending(report.reached, tr("Can not found WSC Driver."),
                                                 tr("Initialize device error."));
        return stopped.advice.isEmpty() ? QStringList{stopped.line}
                                        : QStringList{stopped.line, stopped.advice};
    }

    QStringList out;
    const FlashInfo &flash = report.flash;
    if (report.flash_answered) {
        out << tr("\r\n--Flash cart information--");
        // Size 0 marks a chip that was not recognised; its two id numbers are shown in decimal,
        // joined by a dot.
        if (flash.size != 0) {
            out << tr("FLASH SIZE: ") + QString::number(flash.size / 1024) + tr("KB");
            out << flash_type_text(flash.speed);
        } else {
            out << tr("Unknow FLASH SIZE: ") + QString::number(flash.manufacturer) + tr(".") +
                       QString::number(flash.device);
        }
    }
    // Tested after the flash part, so a chip that answered is still shown.
    if (reason == Reason::NoResponse)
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
        out << tr("RAM TYPE: ") + QLatin1String(kRamTypes[game.save_type].label);
    }
    // Decoded even when the ROM size is unknown, so the raw codes are shown then too.
    const checks::RomHeader header = checks::decode_footer(report.footer);
    out << DumpCheck::header_lines(header);
    out << DumpCheck::stored_checksum_line(header);
    return out;
}
