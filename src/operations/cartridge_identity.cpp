#include "operations/cartridge_identity.h"

Reason read_cartridge_identity(ReaderSession &session, CartridgeIdentity *identity)
{
    identity->reached = reach_cartridge_reader(session);
    if (identity->reached.reach != Reach::Ok)
        return reach_ending(identity->reached, QString(), QString()).reason;
    // Bank 255's end holds the header; the chip detection leaves the bank
    // register on it.
    identity->flash_answered = detect_flash_chip(session, &identity->flash) == 1;
    if (!read_rom_footer(session, identity->footer, false))
        return Reason::NoResponse;
    decode_game_header(identity->header(), &identity->game);
    return Reason::None;
}
