#include "WriteRamThread.h"

#include "cartridge_commands.h"
#include "cartridge_map.h"
#include "channel.h"
#include "clock.h"

#include <algorithm>
#include <vector>

using namespace cartridge;

void WriteRamThread::run()
{
    if (file_size <= 0)
        return fail(tr("Error file size."));
    // A rest after whole pages would be dropped without a word.
    if (file_size > kBlockSize && file_size % kBlockSize != 0)
        return fail(tr("Error file size, need 64KB pages."));
    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;

    // First half: the page to write, then the page read back; second half:
    // the file's page during the check.
    std::vector<uint8_t> buffer(2 * kBlockSize);
    uint8_t *const data = buffer.data();
    uint8_t *const file_page = data + kBlockSize;
    const QByteArray path = file_name.toLocal8Bit();

    emit log(tr("Start writing,please wait"));
    emit phase_started(Phase::Write);
    emit set_progress(0, 1);
    Stopwatch watch;
    watch.start();

    // A file smaller than a page goes to page 0 in one piece, without
    // progress or cancel; larger files page by page.
    const bool paged = file_size >= kBlockSize;
    const int pages = paged ? file_size / kBlockSize : 1;
    const int page_bytes = std::min(file_size, kBlockSize);
    for (int i = 0; i < pages; ++i) {
        if (write_io(kSaveBankRegister, i) == 0)
            return fail(tr("Device no response."));
        if (read_file_unbuffered(path.constData(), data, page_bytes, i * kBlockSize) < page_bytes)
            return fail(tr("Can not read file."));
        if (write_save_blocks(kSaveWindow, data, page_bytes) == 0)
            return fail(tr("Device no response."));
        if (paged && !block_done((i + 1) * kBlockSize, file_size))
            return cancelled();
    }
    emit log(tr("Writing finished, time : ") + QString::number(watch.elapsed_ms()) + tr("ms"));
    emit set_progress(0, 1);

    if (verify) {
        emit log(tr("Start checking,please wait"));
        emit phase_started(Phase::Verify);
        bool equal = true;
        for (int i = 0; i < pages; ++i) {
            if (write_io(kSaveBankRegister, i) == 0 ||
                read_cartridge(kSaveWindow, data, page_bytes) == 0)
                return fail(tr("Device no response."));
            if (read_file_unbuffered(path.constData(), file_page, page_bytes, i * kBlockSize) <
                page_bytes)
                return fail(tr("Can not read file."));
            if (!check_block(i * kBlockSize, file_page, data, page_bytes,
                             tr("Check error, bolock  :")))
                equal = false;
            if (paged && !block_done((i + 1) * kBlockSize, file_size))
                return cancelled();
        }
        if (!equal)
            return fail();
    }
    succeed();
}
