#include "operations/WriteRamThread.h"

#include "checks/game_info.h"
#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "device/clock.h"
#include "operations/save_memory_probe.h"
#include "operations/user_files.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <vector>

using namespace cartridge;

int WriteRamThread::save_memory_size()
{
    GameInfo game;
    if (!read_game_header(&game))
        return -1;
    return game.save_size > 0 ? game.save_size : request.ram_size;
}

bool WriteRamThread::back_up_save(int size)
{
    const QString folder = user_data_folder() + "/save-backups";
    const QString name =
        folder + QDateTime::currentDateTime().toString("/'save-'yyyyMMdd-HHmmss-zzz'.sav'");
    std::vector<uint8_t> save(static_cast<size_t>(size));
    const int page_bytes = std::min(size, kBlockSize);
    for (int i = 0; i * page_bytes < size; ++i)
        if (!read_save_page(i, save.data() + i * page_bytes, page_bytes, true) ||
            stopped_by_cancel())
            return false;
    // Read back before the first write: the backup is all that is left of
    // the save once the write begins.
    if (!QDir().mkpath(folder) ||
        !write_whole_file(
            name, QByteArray::fromRawData(reinterpret_cast<const char *>(save.data()), size))) {
        fail(Reason::OutputFile,
             tr("Can not back up the save to %1.").arg(QDir::toNativeSeparators(name)));
        return false;
    }
    outcome_.files << name;
    outcome_.writes.backup = name;
    emit log(tr("Save backup: %1").arg(QDir::toNativeSeparators(name)));
    return true;
}

bool WriteRamThread::fits_answered_memory(int file_size)
{
    // The probe writes too (and undoes it): not after a cancel.
    if (stopped_by_cancel())
        return false;
    note_unfinished(QStringLiteral("write-ram"), request.file, outcome_.writes.backup);
    const SaveProbe probe = probe_save_memory(session(), file_size);
    const int answered = probe.size;
    if (answered < 0) {
        // Whether the probe's change of the save is undone.
        outcome_.writes.probe_changed = probe.changed;
        outcome_.writes.probe_restored = probe.restored;
        outcome_.writes.probe_byte = probe.first;
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    outcome_.wrote_past_memory = answered < file_size;
    if (!outcome_.wrote_past_memory || request.allow_oversize)
        return true;
    if (answered == 0)
        fail(Reason::Cartridge, tr("The cartridge has no save memory that keeps a write."));
    else
        fail(Reason::Cartridge,
             tr("The file is larger than the cartridge's save memory (%1B).").arg(answered),
             tr("The save memory repeats after its first %1 bytes.").arg(answered));
    return false;
}

void WriteRamThread::run()
{
    const int32_t file_size = request.file_size;
    // The file is read whole first: one that cannot be read, or changed
    // since it was chosen, is refused before the reader is contacted.
    QByteArray content;
    switch (read_input_file(request.file, kMaxSaveSize, &content)) {
    case InputResult::Read:
        break;
    case InputResult::Unreadable:
        return fail(Reason::InputFile, tr("Can not read file."));
    case InputResult::TooLarge:
        return fail(Reason::InputFile,
                    tr("The file is larger than the 16MB of save memory the reader can reach."));
    }
    if (content.size() != file_size)
        return fail(Reason::InputFile, tr("The file changed after it was chosen."));
    if (file_size <= 0)
        return fail(Reason::InputFile, tr("Error file size."));
    // A rest after whole pages would be dropped without a word.
    if (file_size > kBlockSize && file_size % kBlockSize != 0)
        return fail(Reason::InputFile, tr("Error file size, need 64KB pages."));
    const auto *const file_bytes = reinterpret_cast<const uint8_t *>(content.constData());
    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;
    // More than the save memory holds would wrap over its own start.
    const int memory = save_memory_size();
    if (memory < 0)
        return;
    outcome_.size = file_size;
    outcome_.wrote_past_memory = memory > 0 && file_size > memory;
    if (outcome_.wrote_past_memory && !request.allow_oversize)
        return fail(Reason::Cartridge,
                    tr("The file is larger than the cartridge's save memory (%1B).").arg(memory));

    emit log(tr("Start writing,please wait"));
    if (request.backup && !back_up_save(memory > 0 ? memory : file_size))
        return;
    // Neither the header nor the user names a size: the cartridge is asked,
    // once the backup holds the save as it was.
    if (memory == 0 && !fits_answered_memory(file_size))
        return;
    // The last moment at which a cancel leaves the save memory as it was.
    if (stopped_by_cancel())
        return;
    note_unfinished(QStringLiteral("write-ram"), request.file, outcome_.writes.backup);
    emit phase_started(Phase::Write);
    emit set_progress(0, 1);
    Stopwatch watch(session().clock());
    watch.start();

    // A file smaller than a page goes to page 0 in one piece, without
    // progress or cancel; larger files page by page.
    const bool paged = file_size >= kBlockSize;
    const int pages = paged ? file_size / kBlockSize : 1;
    const int page_bytes = std::min(file_size, kBlockSize);
    outcome_.writes.pages = pages;
    for (int i = 0; i < pages; ++i) {
        if (write_io(session(), kSaveBankRegister, i) == 0)
            return fail(Reason::NoResponse, tr("Device no response."));
        outcome_.writes.writing = true;
        if (write_save_blocks(session(), kSaveWindow, file_bytes + i * kBlockSize, page_bytes) == 0)
            return fail(Reason::NoResponse, tr("Device no response."));
        outcome_.writes.writing = false;
        outcome_.writes.pages_done = i + 1;
        if (paged && !block_done((i + 1) * kBlockSize, file_size))
            return cancelled();
    }
    emit log(tr("Writing finished, time : ") + QString::number(watch.elapsed_ms()) + tr("ms"));
    emit set_progress(0, 1);

    if (request.verify) {
        emit log(tr("Start checking,please wait"));
        emit phase_started(Phase::Verify);
        if (!verify_blocks(Area::Save, file_bytes, file_size, tr("Check error, bolock  :")))
            return;
    }
    succeed();
}
