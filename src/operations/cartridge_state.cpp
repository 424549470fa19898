/*
 * Works out what a run that did not succeed left in the cartridge, and puts it into words. `of`
 * picks the flash or the save branch from the run's CartridgeWrites and gets one Kind back. lines
 * and brief each call `of` themselves and then fill in the counts from the same record, so the two
 * cannot disagree about the state. keyword starts from a Kind already judged. No state is kept
 * between calls.
 */
#include "operations/cartridge_state.h"

#include <QDir>

namespace {

using Kind = CartridgeState::Kind;

// Asks about the stages in the order a flash goes through them, so each test can take the earlier
// ones as passed.
Kind flash_state(const CartridgeWrites &w)
{
    if (!w.erase_sent)
        return Kind::Unchanged;
    if (!w.erased)
        return Kind::EraseInterrupted;
    // A first block under way rules Blank out: with 0 blocks done and `writing` set, part of block
    // 1 may be on the chip, and the comparison below gives PartlyProgrammed.
    if (w.blocks_done == 0 && !w.writing)
        return Kind::Blank;
    return w.blocks_done < w.blocks ? Kind::PartlyProgrammed : Kind::Programmed;
}

Kind save_state(const CartridgeWrites &w)
{
    // The pages are written only once the probe's byte is back.
    if (w.pages_done == 0 && !w.writing) {
        // Without a page begun, only the size probe can have touched the save memory, and just its
        // first byte.
        if (!w.probe_changed)
            return Kind::Unchanged;
        return w.probe_restored ? Kind::SaveByteRestored : Kind::SaveByteChanged;
    }
    // Also reached with no page done while the first is being written: 0 of 4 gives
    // SavePartlyWritten.
    return w.pages_done < w.pages ? Kind::SavePartlyWritten : Kind::SaveWritten;
}

} // namespace

CartridgeState::Kind CartridgeState::of(const Outcome &outcome)
{
    // A successful run reads as Unchanged although it has written, which keeps lines and brief
    // empty for it.
    if (outcome.succeeded())
        return Kind::Unchanged;
    const CartridgeWrites &w = outcome.writes;
    // A record with `blocks` at 0 goes to the save branch; one still at its defaults comes out
    // there as Unchanged.
    return w.blocks > 0 ? flash_state(w) : save_state(w);
}

const char *CartridgeState::keyword(Kind kind)
{
    switch (kind) {
    case Kind::Unchanged:
        return "unchanged";
    case Kind::EraseInterrupted:
        return "erase-interrupted";
    case Kind::Blank:
        return "blank";
    case Kind::PartlyProgrammed:
        return "partly-programmed";
    case Kind::Programmed:
        return "programmed";
    case Kind::SaveByteChanged:
        return "save-byte-changed";
    case Kind::SaveByteRestored:
        return "save-byte-restored";
    case Kind::SavePartlyWritten:
        return "save-partly-written";
    case Kind::SaveWritten:
        return "save-written";
    }
    return "unchanged";
}

QStringList CartridgeState::lines(const Outcome &outcome)
{
    const CartridgeWrites &w = outcome.writes;
    const bool verify_failed = outcome.reason == Reason::VerifyFailed;
    // Built whatever the Kind, but only the cases that leave the save damaged append it;
    // SaveByteRestored does without.
    const QString restore = w.backup.isEmpty()
                                ? tr("No backup of the old save was made.")
                                : tr("Restore the old save from the backup %1 with Write RAM.")
                                      .arg(QDir::toNativeSeparators(w.backup));
    switch (of(outcome)) {
    case Kind::Unchanged:
        return {};
    case Kind::EraseInterrupted:
        return {tr("The chip erase did not finish: the cartridge may be blank or partly erased. "
                   "FLASH it again.")};
    case Kind::Blank:
        return {tr("The cartridge was already erased: it is blank now, nothing was programmed.")};
    case Kind::PartlyProgrammed:
        // Blocks count from 1 in the text: with 5 done and `writing` set, block 6 is the doubtful
        // one.
        if (w.writing)
            return {tr("%1 of %2 blocks of the image are programmed and block %3 perhaps in "
                       "part; the rest of the cartridge is blank. FLASH it again.")
                        .arg(w.blocks_done)
                        .arg(w.blocks)
                        .arg(w.blocks_done + 1)};
        return {tr("%1 of %2 blocks of the image are programmed; the rest of the cartridge is "
                   "blank. FLASH it again.")
                    .arg(w.blocks_done)
                    .arg(w.blocks)};
    case Kind::Programmed:
        return {verify_failed ? tr("All %1 blocks of the image are programmed, but the cartridge "
                                   "does not read back as the image. FLASH it again.")
                                    .arg(w.blocks)
                              : tr("All %1 blocks of the image are programmed; the check did "
                                   "not finish.")
                                    .arg(w.blocks)};
    // The old value gets two hex digits with a leading zero: 10 shows as 0x0a.
    case Kind::SaveByteChanged:
        return {tr("The save memory's first byte was changed to find its size and could not be "
                   "put back (it held 0x%1).")
                    .arg(w.probe_byte, 2, 16, QLatin1Char('0')),
                restore};
    case Kind::SaveByteRestored:
        return {tr("The save memory's first byte, changed for a moment to find its size, was put "
                   "back: the save is as it was.")};
    case Kind::SavePartlyWritten:
        // A single page leaves no count worth giving: this Kind then means 0 of 1.
        if (w.pages == 1)
            return {tr("The save may be partly written."), restore};
        if (w.writing)
            return {tr("%1 of %2 save pages are written and page %3 perhaps in part; the rest of "
                       "the save memory holds the old save.")
                        .arg(w.pages_done)
                        .arg(w.pages)
                        .arg(w.pages_done + 1),
                    restore};
        return {tr("%1 of %2 save pages are written; the rest of the save memory holds the old "
                   "save.")
                    .arg(w.pages_done)
                    .arg(w.pages),
                restore};
    case Kind::SaveWritten:
        if (verify_failed)
            return {tr("The whole save is written, but the save memory does not read back as "
                       "the file."),
                    restore};
        return {tr("The whole save is written; the check did not finish.")};
    }
    return {};
}

QString CartridgeState::brief(const Outcome &outcome)
{
    const CartridgeWrites &w = outcome.writes;
    switch (of(outcome)) {
    case Kind::Unchanged:
        return QString();
    case Kind::EraseInterrupted:
        return tr("erase interrupted");
    case Kind::Blank:
        return tr("cartridge blank");
    // One wording serves both: 32 of 32 shows a finished image. A block under way is not mentioned
    // here.
    case Kind::PartlyProgrammed:
    case Kind::Programmed:
        return tr("%1 of %2 blocks programmed").arg(w.blocks_done).arg(w.blocks);
    case Kind::SaveByteChanged:
        return tr("save's first byte not put back");
    case Kind::SaveByteRestored:
        return tr("save unchanged");
    case Kind::SavePartlyWritten:
    case Kind::SaveWritten:
        return tr("%1 of %2 save pages written").arg(w.pages_done).arg(w.pages);
    }
    return QString();
}
