/*
 * Serves files from memory buffers and routes paths either to a virtual drive or to the native
 * host. A path is split into drive and name, the drive's volume opens the name, and the handle
 * then works on the volume's shared buffer. Each volume's mutex guards its file table and buffers;
 * the host's own mutex guards only the drive table and is released before a volume is asked to
 * open or create a file.
 */
#include "support/virtual_host.h"

#include "device/native_host.h"

#include <algorithm>
#include <cstring>

// One open file of a MemoryVolume. Writes grow the shared content, so a file
// written and closed is seen at once by the next open.
class MemoryFile : public HostFile {
  public:
    MemoryFile(const MemoryVolume &volume, std::shared_ptr<std::vector<uint8_t>> content)
        : volume_(volume), content_(std::move(content))
    {
    }

    int64_t write(const void *data, int64_t count) override
    {
        if (!content_ || count < 0 || (count > 0 && !data))
            return -1;
        // Guards the buffer shared between handles. The position and the content pointer belong to
        // the handle and also change outside the lock, so one handle must not be used from two
        // threads at once.
        std::lock_guard<std::mutex> lock(volume_.mutex_);
        // A seek may have gone past the end; the gap is then filled with zeros. Writing 3 bytes at
        // position 4 of a 2-byte file gives 7 bytes, with bytes 2 and 3 zero.
        if (content_->size() < position_ + count)
            content_->resize(position_ + count);
        if (count > 0)
            std::memcpy(content_->data() + position_, data, static_cast<size_t>(count));
        position_ += count;
        return count;
    }

    bool seek(uint32_t offset) override
    {
        if (!content_)
            return false;
        position_ = offset;
        return true;
    }

    int64_t read(void *data, int64_t count) override
    {
        if (!content_ || count < 0 || (count > 0 && !data))
            return -1;
        std::lock_guard<std::mutex> lock(volume_.mutex_);
        const uint64_t size = content_->size();
        // The end test comes first because the unsigned subtraction would wrap past the end. With
        // 10 bytes, position 8 and count 4, it reads 2; at position 10 it reads 0.
        const int64_t n = position_ >= size ? 0 : std::min<int64_t>(count, size - position_);
        if (n > 0)
            std::memcpy(data, content_->data() + position_, static_cast<size_t>(n));
        position_ += n;
        return n;
    }

    bool close() override
    {
        const bool was_open = content_ != nullptr;
        // An empty pointer is the closed state: later reads and writes return -1, and seek() and a
        // second close() return false.
        content_.reset();
        return was_open;
    }

  private:
    // A plain reference, so the volume must outlive its open handles, whose reads and writes lock
    // its mutex.
    const MemoryVolume &volume_;
    std::shared_ptr<std::vector<uint8_t>> content_;
    uint64_t position_ = 0;
};

std::unique_ptr<HostFile> MemoryVolume::create_file(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto &content = files_[name];
    // An existing buffer is emptied in place, so handles already open on it see the truncation
    // instead of keeping a detached old copy.
    if (content)
        content->clear();
    else
        content = std::make_shared<std::vector<uint8_t>>();
    return std::make_unique<MemoryFile>(*this, content);
}

std::unique_ptr<HostFile> MemoryVolume::open_uncached(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(name);
    if (it == files_.end())
        return nullptr;
    return std::make_unique<MemoryFile>(*this, it->second);
}

void MemoryVolume::put(const std::string &name, std::vector<uint8_t> content)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto &slot = files_[name];
    // Replaced inside the same buffer, so open handles read the new content from their current
    // positions.
    if (slot)
        *slot = std::move(content);
    else
        slot = std::make_shared<std::vector<uint8_t>>(std::move(content));
}

std::vector<uint8_t> MemoryVolume::get(const std::string &name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(name);
    return it == files_.end() ? std::vector<uint8_t>() : *it->second;
}

bool MemoryVolume::exists(const std::string &name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return files_.count(name) != 0;
}

void VirtualHost::add_drive(char letter, bool removable, const std::string &label,
                            std::shared_ptr<VirtualVolume> volume)
{
    std::lock_guard<std::mutex> lock(mutex_);
    drives_[letter] = Drive{removable, label, std::move(volume)};
}

void VirtualHost::remove_drive(char letter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    drives_.erase(letter);
}

uint32_t VirtualHost::logical_drives()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Bit 0 stands for A, so a lone drive E gives 0x10. Drives under other characters get no bit,
    // though lookups by letter still find them.
    uint32_t mask = 0;
    for (const auto &d : drives_)
        if (d.first >= 'A' && d.first <= 'Z')
            mask |= 1u << (d.first - 'A');
    return mask;
}

bool VirtualHost::is_removable(char letter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = drives_.find(letter);
    return it != drives_.end() && it->second.removable;
}

bool VirtualHost::volume_label(char letter, char *label, int size)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = drives_.find(letter);
    if (it == drives_.end() || !label || size <= 0)
        return false;
    // Keeps room for the terminator: "WSC" with size 3 becomes "WS".
    const size_t n = std::min(it->second.label.size(), static_cast<size_t>(size - 1));
    std::memcpy(label, it->second.label.data(), n);
    label[n] = '\0';
    return true;
}

std::shared_ptr<VirtualVolume> VirtualHost::volume_of(const std::string &path, std::string *name)
{
    // At least one character must follow the root, so "E:\" alone is not matched. The letter is
    // compared exactly, so "e:\CMD.CMD" does not reach drive E.
    if (path.size() < 4 || path[1] != ':' || path[2] != '\\')
        return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = drives_.find(path[0]);
    if (it == drives_.end())
        return nullptr;
    *name = path.substr(3);
    return it->second.volume;
}

std::unique_ptr<HostFile> VirtualHost::create_file(const std::string &path)
{
    std::string name;
    // The shared pointer keeps the volume alive during the call even if the drive is removed
    // meanwhile.
    if (const auto volume = volume_of(path, &name))
        return volume->create_file(name);
    return native_host().create_file(path);
}

std::unique_ptr<HostFile> VirtualHost::open_uncached(const std::string &path)
{
    std::string name;
    // A name missing from a virtual drive gives that volume's null result; it is not looked up on
    // the native host.
    if (const auto volume = volume_of(path, &name))
        return volume->open_uncached(name);
    return native_host().open_uncached(path);
}

std::shared_ptr<HostVolume> VirtualHost::open_volume(char letter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = drives_.find(letter);
    return it == drives_.end() ? nullptr : it->second.volume;
}

std::shared_ptr<HostVolume> VirtualHost::find_again(const std::shared_ptr<HostVolume> &volume,
                                                    char letter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Compares identity, not letter, so a volume that moved from E to F is still found. The
    // fallback below may return a different volume.
    for (const auto &d : drives_)
        if (d.second.volume == volume)
            return volume;
    const auto it = drives_.find(letter);
    return it == drives_.end() ? nullptr : it->second.volume;
}
