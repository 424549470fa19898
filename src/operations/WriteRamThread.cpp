#include "WriteRamThread.h"

#include "cartridge_commands.h"
#include "cartridge_info.h"
#include "cartridge_map.h"
#include "channel.h"
#include "clock.h"
#include "transfer_buffer.h"
#include "user_files.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

using namespace cartridge;

int WriteRamThread::save_memory_size()
{
    // The header sits at the end of bank 255.
    uint8_t block[1024];
    if (write_io(kRomBankRegister, kBankCount - 1) == 0 ||
        read_window(kLastKilobyte, block, sizeof block) == 0) {
        fail(tr("Device no response."));
        return -1;
    }
    GameInfo game;
    decode_game_header(block + kHeaderOffset, &game);
    return game.save_size > 0 ? game.save_size : ram_size;
}

bool WriteRamThread::back_up_save(int size)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/save-backups";
    const QString name =
        folder + QDateTime::currentDateTime().toString("/'save-'yyyyMMdd-HHmmss-zzz'.sav'");
    std::vector<uint8_t> save(static_cast<size_t>(size));
    const int page_bytes = std::min(size, kBlockSize);
    for (int i = 0; i * page_bytes < size; ++i)
        if (!read_save_page(i, save.data() + i * page_bytes, page_bytes, true))
            return false;
    StagedOutput file(name);
    if (!QDir().mkpath(folder) || !file.open() || !file.write(save.data(), size) ||
        !file.commit()) {
        fail(tr("Can not back up the save to %1.").arg(QDir::toNativeSeparators(name)));
        return false;
    }
    emit log(tr("Save backup: %1").arg(QDir::toNativeSeparators(name)));
    return true;
}

void WriteRamThread::run()
{
    // The file is read whole first: one that cannot be read, or changed
    // since it was chosen, is refused before the reader is contacted.
    QByteArray content;
    if (read_input_file(file_name, kMaxRomSize, &content) == InputResult::Unreadable)
        return fail(tr("Can not read file."));
    if (content.size() != file_size)
        return fail(tr("The file changed after it was chosen."));
    if (file_size <= 0)
        return fail(tr("Error file size."));
    // A rest after whole pages would be dropped without a word.
    if (file_size > kBlockSize && file_size % kBlockSize != 0)
        return fail(tr("Error file size, need 64KB pages."));
    const auto *const file_bytes = reinterpret_cast<const uint8_t *>(content.constData());
    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;
    // More than the save memory holds would wrap over its own start.
    const int memory = save_memory_size();
    if (memory < 0)
        return;
    // Neither the header nor the user names a size: written as it is.
    if (memory > 0 && file_size > memory && !allow_oversize)
        return fail(tr("The file is larger than the cartridge's save memory (%1B).").arg(memory));

    // First half: the page to write, then the page read back.
    TransferBuffer buffer(2 * kBlockSize);
    uint8_t *const data = buffer.data();

    emit log(tr("Start writing,please wait"));
    if (backup && !back_up_save(memory > 0 ? memory : file_size))
        return;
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
        std::copy_n(file_bytes + i * kBlockSize, page_bytes, data);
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
            if (!check_block(i * kBlockSize, file_bytes + i * kBlockSize, data, page_bytes,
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
