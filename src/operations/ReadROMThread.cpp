/*
 * Dumps cartridge ROM to a file one bank at a time. run() settles the size first, either as
 * requested or through size_from_cartridge(), and opens the output only after that, so a refused
 * or called-off run creates no file. Each block then goes through the same buffer: bank selected,
 * window read, optionally confirmed by a second read, written, and added to the check. The closing
 * texts are logged before succeed().
 */
#include "operations/ReadROMThread.h"

#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "device/clock.h"
#include "device/transfer_buffer.h"
#include "operations/elapsed_seconds.h"
#include "operations/rom_extent.h"
#include "operations/rom_rereads.h"

using namespace cartridge;

namespace {

// How many unstable offsets the console names; the count says the rest.
constexpr size_t kNamedOffsets = 8;

} // namespace

QString ReadROMThread::rereads_line(const RomRereads &rereads)
{
    const std::vector<uint32_t> &unstable = rereads.unstable();
    // Past this return at least one block was reread, so the texts below need no zero case.
    if (rereads.blocks_reread() == 0)
        return tr("Read twice: every block read the same both times.");
    QStringList offsets;
    // Offsets are padded to six digits, and only the digits are upper-cased: 0x1a2b is shown as
    // 0x001A2B. With nine unstable bytes, eight are named and "..." follows.
    for (size_t i = 0; i < unstable.size() && i < kNamedOffsets; ++i)
        offsets
            << QLatin1String("0x") +
                   QString::number(unstable[i], 16).rightJustified(6, QLatin1Char('0')).toUpper();
    if (unstable.size() > kNamedOffsets)
        offsets << QStringLiteral("...");
    const int blocks = int(rereads.blocks_reread());
    const int bytes = int(unstable.size());
    const QString unsteady =
        bytes == 1 ? tr("1 unstable byte") : tr("%1 unstable bytes").arg(bytes);
    const QString where = offsets.join(QStringLiteral(", "));
    if (blocks == 1)
        return tr("Read twice: 1 block read differently and was read again; %1, the file holds "
                  "the value read most often: %2")
            .arg(unsteady, where);
    // The count is turned into a string because the arg() overload that fills several places in
    // one pass takes strings only.
    return tr("Read twice: %1 blocks read differently and were read again; %2, the file holds "
              "the value read most often: %3")
        .arg(QString::number(blocks), unsteady, where);
}

std::optional<int32_t> ReadROMThread::size_from_cartridge(int32_t chosen)
{
    GameInfo game;
    int code = 0;
    if (!read_game_header(&game, &code))
        return std::nullopt;
    // An unknown size ends the run only when the header was to supply it. Otherwise the run goes
    // on with a data size of 0 and the user's choice still counts.
    if (request.size_from_header && game.rom_size == 0) {
        fail(Reason::Cartridge,
             tr("The cartridge header gives no known ROM size (code %1).").arg(code));
        return std::nullopt;
    }
    // Nothing may lie beyond the header's size: it is looked for first.
    int32_t data_size = game.rom_size;
    if (game.rom_size > 0) {
        // The search gets a callback that selects a bank and reads it whole; a failed register
        // write or a short read makes it return false.
        const std::optional<RomExtent> extent =
            find_rom_extent(game.rom_size, [this](int bank, uint8_t *dest) {
                return write_io(session(), kRomBankRegister, bank) != 0 &&
                       read_window(session(), kRomWindow, dest, kBlockSize) == kBlockSize;
            });
        if (!extent) {
            fail(Reason::NoResponse, tr("Device no response."));
            return std::nullopt;
        }
        data_size = extent->size;
        outcome_.header_size = game.rom_size;
        outcome_.data_size = data_size;
    }
    // A read that came back after the time limit: the run has ended, and
    // asks nothing.
    if (not_answering()) {
        fail(Reason::NotAnswering);
        return std::nullopt;
    }
    if (request.size_from_header)
        return data_size;
    const std::optional<DumpSizeQuestion> question =
        dump_size_question(game.rom_size, data_size, chosen);
    // Without a question to ask, the chosen size stands. An answer of 0 is passed on, and run()
    // takes it as called off.
    return question ? request.dump_size(*question) : chosen;
}

void ReadROMThread::run()
{
    const CheckOptions &checks = request.checks;
    int32_t rom_size = request.rom_size;
    // True from the start when nothing is asked of the header, so may_be_left() then refuses for
    // the whole run.
    past_header_ = !request.size_from_header && !request.dump_size;
    if (!check_output(request.file))
        return;
    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;
    if (request.size_from_header || request.dump_size) {
        const std::optional<int32_t> asked = size_from_cartridge(rom_size);
        // Set before the output is opened, so may_be_left() already says no when the first byte
        // can be written.
        past_header_ = true;
        if (!asked)
            return;
        rom_size = *asked;
        if (rom_size == 0)
            return call_off();
        // A cancel may have come during the header's steps; it is caught here before a file is
        // created.
        if (stopped_by_cancel())
            return;
    }
    outcome_.size = rom_size;

    TransferBuffer buffer(kBlockSize);
    emit log(tr("Start dumping,please wait"));
    emit phase_started(Phase::Read);
    Stopwatch watch(session().clock());
    watch.start();

    if (!open_output(request.file, tr("Can not create file.")))
        return;

    DumpCheck check(DumpCheck::Kind::Rom, checks);
    RomRereads rereads;
    // A window read shorter than the bank means the reader stopped
    // answering; its bytes must not end up in the image.
    const auto read_block = [this](uint8_t *block) {
        return read_window(session(), kRomWindow, block, kBlockSize) == kBlockSize;
    };
    // With 64 KB blocks, a ROM of 0x80000 bytes takes 8 rounds.
    const int blocks = rom_size / kBlockSize;
    for (int i = 0; i < blocks; ++i) {
        // The bank must be selected before the window is read; if the register write fails, the
        // read is skipped.
        if (write_io(session(), kRomBankRegister, rom_bank(blocks, i)) == 0 ||
            !read_block(buffer.data()))
            return fail(Reason::NoResponse, tr("Device no response."));
        // The bank is still selected here, so read_block can repeat the read without touching the
        // register. This has to come before the write, as the buffer goes to the file next.
        if (checks.read_rom_twice &&
            !rereads.confirm(buffer.data(), kBlockSize, uint32_t(i * kBlockSize), read_block))
            return fail(Reason::NoResponse, tr("Device no response."));
        if (!write_output(buffer.data(), kBlockSize, tr("Can not write file.")))
            return;
        check.add(buffer.data(), kBlockSize);
        // Called only after the block is written, so the progress counts bytes handed to the
        // output and a cancel falls between blocks.
        if (!block_done((i + 1) * kBlockSize, rom_size))
            return cancelled();
    }
    if (!finish_output(tr("Can not write file.")))
        return;

    const qint64 elapsed = watch.elapsed_ms();
    emit log(tr("Dump finished, time : ") + elapsed_seconds(elapsed) + tr("S"));
    if (checks.read_rom_twice)
        emit log(rereads_line(rereads));
    // 0x20000 bytes are 1 megabit, so 0x80000 bytes give "4 Mb".
    const QString size = QString::number(rom_size / 0x20000) + QLatin1String(" Mb");
    std::vector<checks::ReportSetting> settings = {{"ROM SIZE", size.toStdString()}};
    if (checks.read_rom_twice)
        settings.push_back(
            {"Read twice", std::to_string(rereads.unstable().size()) + " unstable bytes"});
    for (const QString &line : check.finish(request.file, outcome_, elapsed, settings))
        emit log(line);
    succeed();
}
