#include "operations/cartridge_identity.h"

Reason read_cartridge_identity(ReaderSession &session, CartridgeIdentity *identity)
{
    identity->reach = reach_cartridge_reader(session, &identity->bootloader_drive);
    if (identity->reach != Reach::Ok)
        return reach_ending(identity->reach, identity->bootloader_drive, QString(), QString())
            .reason;
    // Bank 255's end holds the header; the chip detection leaves the bank
    // register on it.
    identity->flash_answered = detect_flash_chip(session, &identity->flash) == 1;
    if (!read_rom_footer(session, identity->footer, false))
        return Reason::NoResponse;
    decode_game_header(identity->header(), &identity->game);
    return Reason::None;
}
