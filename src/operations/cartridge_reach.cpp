/*
 * Brings the reader to a usable state, turns a failure to do so into a reason with its texts, and
 * fetches the ROM's last bytes. The result of the first step is passed to the second, which
 * touches no hardware. The footer read needs a reader that was found and initialised before.
 */
#include "operations/cartridge_reach.h"

#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "operations/reader_listing.h"
#include "operations/run_texts.h"

#include <cstring>

Reached reach_cartridge_reader(ReaderSession &session)
{
    Reached reached;
    if (!find_reader(session, kReaderPrefix)) {
        // The causes are tried in order: another holder first, then a lock problem, and the
        // bootloader only when neither explains the failure. That last test also stores the drive
        // letter, where 0 means none was found.
        reached.lock_problem = session.lock_problem();
        if (session.met_reader_in_use())
            reached.reach = Reach::InUse;
        else if (!reached.lock_problem.empty())
            reached.reach = Reach::Unlockable;
        else if ((reached.bootloader = reader_in_bootloader(session.setup())))
            reached.reach = Reach::InBootloader;
        else
            reached.reach = Reach::NoReader;
        return reached;
    }
    if (init_device(session) == 0)
        reached.reach = Reach::InitFailed;
    return reached;
}

ReachEnding reach_ending(const Reached &reached, const QString &not_found,
                         const QString &init_error)
{
    switch (reached.reach) {
    case Reach::Ok:
        return {};
    case Reach::NoReader:
        return {Reason::NoReader, not_found, RunTexts::plug_in_hint()};
    case Reach::InBootloader:
        return {Reason::InBootloader, not_found, RunTexts::in_bootloader(reached.bootloader)};
    case Reach::InUse:
        return {Reason::ReaderInUse, RunTexts::in_use(), QString()};
    case Reach::Unlockable:
        return {Reason::ReaderLock, RunTexts::cannot_lock(reached.lock_problem), QString()};
    case Reach::InitFailed:
        return {Reason::InitFailed, init_error, QString()};
    }
    return {};
}

bool read_rom_footer(ReaderSession &session, uint8_t *footer, bool select_bank)
{
    using namespace cartridge;
    uint8_t block[1024];
    // Without select_bank the register is not written, so the caller must already have the last
    // bank selected or the bytes come from another one.
    if ((select_bank && write_io(session, kRomBankRegister, kBankCount - 1) == 0) ||
        read_window(session, kLastKilobyte, block, sizeof block) == 0)
        return false;
    // The footer is the tail of the kilobyte: bytes 1008 to 1023.
    std::memcpy(footer, block + sizeof block - kFooterBytes, kFooterBytes);
    return true;
}
