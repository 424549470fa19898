#include "operations/WriteRamThread.h"

#include "checks/game_info.h"
#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "device/clock.h"
#include "operations/save_memory_probe.h"
#include "operations/size_words.h"
#include "operations/user_files.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace cartridge;

namespace {

// Page `i` of `data` (`size` bytes, paged as save memory is: one piece
// below 64 KB, else pages of 64 KB) when its pages are `page_bytes` long
// and it has that page; null otherwise.
const uint8_t *page_of(const uint8_t *data, int size, int i, int page_bytes)
{
    return data && std::min(size, kBlockSize) == page_bytes && (i + 1) * page_bytes <= size
               ? data + i * page_bytes
               : nullptr;
}

QString larger_than_memory(int bytes)
{
    return WriteRamThread::tr("The file is larger than the cartridge's save memory (%1).")
        .arg(size_words(bytes));
}

} // namespace

int WriteRamThread::save_memory_size()
{
    GameInfo game;
    if (!read_game_header(&game))
        return -1;
    return game.save_size > 0 ? game.save_size : request.ram_size;
}

bool WriteRamThread::back_up_save(int size, const uint8_t *file, int file_size,
                                  std::vector<uint8_t> *save)
{
    const QString folder = data_folder(kSaveBackups);
    const QString name =
        backup_file_name(kSaveBackups, QStringLiteral("save"), QStringLiteral("sav"));
    save->assign(static_cast<size_t>(size), 0);
    const int page_bytes = std::min(size, kBlockSize);
    for (int i = 0; i * page_bytes < size; ++i)
        if (!read_save_page(i, save->data() + i * page_bytes, page_bytes, true,
                            page_of(file, file_size, i, page_bytes)) ||
            stopped_by_cancel())
            return false;
    // Read back before the first write: the backup is all that is left of
    // the save once the write begins.
    if (!QDir().mkpath(folder) ||
        !write_whole_file(
            name, QByteArray::fromRawData(reinterpret_cast<const char *>(save->data()), size))) {
        fail(Reason::OutputFile,
             tr("Can not back up the save to %1.").arg(QDir::toNativeSeparators(name)));
        return false;
    }
    outcome_.files << name;
    outcome_.writes.backup = name;
    emit log(tr("Save backup: %1").arg(QDir::toNativeSeparators(name)));
    return true;
}

bool WriteRamThread::fits_answered_memory(int file_size, const uint8_t *known)
{
    // The probe writes too (and undoes it): not after a cancel.
    if (stopped_by_cancel())
        return false;
    note_unfinished(QStringLiteral("write-ram"), request.file, outcome_.writes.backup);
    const SaveProbe probe = probe_save_memory(session(), file_size, known);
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
        fail(Reason::Cartridge, larger_than_memory(answered),
             tr("The save memory repeats after its first %1.").arg(size_words(answered)));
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
        return fail(Reason::Cartridge, larger_than_memory(memory));

    emit log(tr("Start writing,please wait"));
    // The save memory as it was, when backed up.
    std::vector<uint8_t> save;
    if (request.backup &&
        !back_up_save(memory > 0 ? memory : file_size, file_bytes, file_size, &save))
        return;
    // Neither the header nor the user names a size: the cartridge is asked,
    // once the backup holds the save as it was (and tells the probe what
    // the memory holds).
    if (memory == 0 && !fits_answered_memory(file_size, save.empty() ? nullptr : save.data()))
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
    // progress or cancel; larger files page by page. A page that the backup
    // found holding the file's data already is not written again (the
    // verify still reads it), unless pages written past the save memory
    // wrap over others, where the order of the writes decides. The progress
    // counts the pages written.
    const bool paged = file_size >= kBlockSize;
    const int pages = paged ? file_size / kBlockSize : 1;
    const int page_bytes = std::min(file_size, kBlockSize);
    std::vector<bool> held(static_cast<size_t>(pages), false);
    for (int i = 0; i < pages && !outcome_.wrote_past_memory; ++i) {
        const uint8_t *was = page_of(save.data(), int(save.size()), i, page_bytes);
        held[size_t(i)] = was && std::memcmp(was, file_bytes + i * kBlockSize, page_bytes) == 0;
    }
    const int already_held = int(std::count(held.begin(), held.end(), true));
    const int to_write = (pages - already_held) * kBlockSize;
    int written = 0;
    outcome_.writes.pages = pages;
    for (int i = 0; i < pages; ++i) {
        // A page that holds the file's data already counts as written.
        if (held[size_t(i)]) {
            outcome_.writes.pages_done = i + 1;
            continue;
        }
        if (write_io(session(), kSaveBankRegister, i) == 0)
            return fail(Reason::NoResponse, tr("Device no response."));
        outcome_.writes.writing = true;
        if (write_save_blocks(session(), kSaveWindow, file_bytes + i * kBlockSize, page_bytes) == 0)
            return fail(Reason::NoResponse, tr("Device no response."));
        outcome_.writes.writing = false;
        outcome_.writes.pages_done = i + 1;
        written += kBlockSize;
        if (paged && !block_done(written, to_write))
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
    if (already_held > 0)
        emit log(tr("%1 of %2 pages already held the file's data and were not written again.")
                     .arg(already_held)
                     .arg(pages));
    if (stopped_by_differences())
        return;
    succeed();
}
