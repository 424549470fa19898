/*
 * Copies SRAM to a file through one page-sized buffer, feeding each page to the check once it is
 * written. Size and type are refused before the output path is examined or the reader contacted.
 * The file is committed before check.finish() reads it, and succeed() comes last because its
 * result signal must follow all console lines.
 */
#include "ReadRamThread.h"

#include "cartridge_commands.h"
#include "cartridge_map.h"
#include "cartridge_tables.h"
#include "channel.h"
#include "clock.h"
#include "transfer_buffer.h"

#include <algorithm>

using namespace cartridge;

void ReadRamThread::run()
{
    if (save_size == 0)
        return fail(tr("Error save size."));
    if (save_type != kSaveSram)
        return fail(tr("Not support."));
    if (!check_output(file_name))
        return;
    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;

    TransferBuffer buffer(kBlockSize);
    emit log(tr("Start reading,please wait"));
    emit phase_started(Phase::Read);
    Stopwatch watch;
    watch.start();

    if (!open_output(file_name, tr("Can not create file.")))
        return;

    // Memory smaller than a page is read in one piece from page 0, without
    // progress or cancel; larger memory page by page.
    const bool paged = save_size >= kBlockSize;
    // With 64 KB pages, 32768 bytes give one read of 32768, while 131072 bytes give two reads of
    // 65536.
    const int pages = paged ? save_size / kBlockSize : 1;
    const int page_bytes = std::min(save_size, kBlockSize);
    DumpCheck check(DumpCheck::Kind::Save, check_options);
    for (int i = 0; i < pages; ++i) {
        // read_save_page has already taken the failure ending, so a plain return is enough.
        if (!read_save_page(i, buffer.data(), page_bytes, read_twice))
            return;
        if (!write_output(buffer.data(), page_bytes, tr("Can not write file.")))
            return;
        check.add(buffer.data(), size_t(page_bytes));
        if (paged && !block_done((i + 1) * kBlockSize, save_size))
            return cancelled();
    }
    if (!finish_output(tr("Can not write file.")))
        return;

    const qint64 elapsed = watch.elapsed_ms();
    emit log(tr("Read finished, time : ") + QString::number(elapsed) + tr("ms"));
    // The size is worded in kilobits: 32768 bytes become "256 Kbit".
    const std::vector<checks::ReportSetting> settings = {
        {"RAM TYPE", "SRAM"}, {"RAM SIZE", std::to_string(save_size * 8 / 1024) + " Kbit"}};
    for (const QString &line : check.finish(file_name, reader_identification, elapsed, settings))
        emit log(line);
    succeed();
}
