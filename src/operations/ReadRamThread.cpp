/*
 * Reads a cartridge's SRAM save into a file. Size and type come from the request or from the
 * cartridge header, and both pass the same size_refused() test before the output is opened. The
 * pages are then read, written and added to the check in turn, and the time, reread result and
 * check lines are logged before succeed().
 */
#include "operations/ReadRamThread.h"

#include "checks/header_codes.h"
#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "device/clock.h"
#include "device/transfer_buffer.h"

#include <algorithm>

using namespace cartridge;

void ReadRamThread::run()
{
    // Copies, because the header's values may replace them below.
    int32_t save_size = request.ram_size;
    int32_t save_type = request.ram_type;
    // Looked at before the reader is reached, or once the header is read
    // when the size comes from there.
    const auto size_refused = [&] {
        if (save_size == 0)
            fail(Reason::Cartridge, tr("Error save size."));
        else if (save_type != kSaveSram)
            fail(Reason::Cartridge, tr("Not support."));
        else
            return false;
        // True means the run has already been ended by fail(), so the caller only has to return.
        return true;
    };
    if (!request.size_from_header && size_refused())
        return;
    if (!check_output(request.file))
        return;
    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;
    if (request.size_from_header) {
        GameInfo game;
        if (!read_game_header(&game))
            return;
        // Tested before size_refused(), which would turn this type down too, but with a less exact
        // text.
        if (game.save_type == kSaveNone)
            return fail(Reason::Cartridge, tr("The cartridge header names no save memory."));
        save_size = game.save_size;
        save_type = game.save_type;
        if (size_refused())
            return;
    }
    outcome_.size = save_size;

    TransferBuffer buffer(kBlockSize);
    emit log(tr("Start reading,please wait"));
    emit phase_started(Phase::Read);
    Stopwatch watch(session().clock());
    watch.start();

    if (!open_output(request.file, tr("Can not create file.")))
        return;

    // Memory smaller than a page is read in one piece from page 0, without
    // progress or cancel; larger memory page by page.
    const bool paged = save_size >= kBlockSize;
    // With 64 KB pages, a 128 KB save gives 2 pages of 64 KB; an 8 KB save gives 1 page of 8192
    // bytes.
    const int pages = paged ? save_size / kBlockSize : 1;
    const int page_bytes = std::min(save_size, kBlockSize);
    DumpCheck check(DumpCheck::Kind::Save, request.checks);
    for (int i = 0; i < pages; ++i) {
        if (!read_save_page(i, buffer.data(), page_bytes, request.read_twice))
            return;
        if (!write_output(buffer.data(), page_bytes, tr("Can not write file.")))
            return;
        check.add(buffer.data(), size_t(page_bytes));
        // The paged test comes first so that a small save never reports progress: 65536 of 8192
        // bytes would make no sense.
        if (paged && !block_done((i + 1) * kBlockSize, save_size))
            return cancelled();
    }
    if (!finish_output(tr("Can not write file.")))
        return;

    // Taken before check.finish(), so the reported time leaves out the closing checks.
    const qint64 elapsed = watch.elapsed_ms();
    emit log(tr("Read finished, time : ") + QString::number(elapsed) + tr("ms"));
    if (request.read_twice)
        emit log(blocks_reread == 0
                     ? tr("Read twice: both reads of every page agreed.")
                     : tr("Read twice: %1 of %2 pages read differently at first and were read "
                          "again until two reads agreed.")
                           .arg(blocks_reread)
                           .arg(pages));
    // The type can be a fixed text, since size_refused() lets only SRAM through. 32768 bytes are
    // reported as 256 Kbit.
    const std::vector<checks::ReportSetting> settings = {
        {"RAM TYPE", "SRAM"}, {"RAM SIZE", std::to_string(save_size * 8 / 1024) + " Kbit"}};
    for (const QString &line : check.finish(request.file, outcome_, elapsed, settings))
        emit log(line);
    succeed();
}
