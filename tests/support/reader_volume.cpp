/*
 * Gives a virtual reader the file handles a host program expects. Written bytes gather in a handle
 * and reach the reader as one command on close, while reads go to the reader at a position the
 * handle keeps. Handles share ownership of the reader and of the read counter, so both outlive the
 * volume if a handle does.
 */
#include "support/reader_volume.h"

#include <vector>

namespace {

// CMD.CMD open for writing.
class CommandFile : public HostFile {
  public:
    explicit CommandFile(std::shared_ptr<VirtualReader> reader) : reader_(std::move(reader)) {}
    // A handle dropped without close() still delivers its command.
    ~CommandFile() override { close(); }

    int64_t write(const void *data, int64_t count) override
    {
        if (closed_ || count < 0 || !reader_->plugged())
            return -1;
        const auto *bytes = static_cast<const uint8_t *>(data);
        content_.insert(content_.end(), bytes, bytes + count);
        return count;
    }
    bool seek(uint32_t) override { return false; }
    int64_t read(void *, int64_t) override { return -1; }
    bool close() override
    {
        if (closed_)
            return true;
        // Set before the handover, so a later close() or the destructor cannot deliver the command
        // twice.
        closed_ = true;
        // Sampled first, so the result reflects the plug as close() found it, whatever the command
        // then does. The content is handed over either way.
        const bool plugged = reader_->plugged();
        reader_->command_file_closed(content_);
        return plugged;
    }

  private:
    std::shared_ptr<VirtualReader> reader_;
    std::vector<uint8_t> content_;
    bool closed_ = false;
};

// One of the reader's files open for reading.
class ReadFile : public HostFile {
  public:
    ReadFile(std::shared_ptr<VirtualReader> reader, ReaderFile file,
             std::shared_ptr<std::atomic<int>> identification_reads)
        : reader_(std::move(reader)), file_(file),
          identification_reads_(std::move(identification_reads))
    {
    }

    int64_t write(const void *, int64_t) override { return -1; }
    bool seek(uint32_t offset) override
    {
        position_ = offset;
        return reader_->plugged();
    }
    int64_t read(void *data, int64_t count) override
    {
        if (count < 0)
            return -1;
        // Counts only reads that start exactly at the block, and counts them before the outcome is
        // known, so failed ones are included.
        if (file_ == ReaderFile::Reply && position_ == VirtualReader::kIdentificationOffset)
            ++*identification_reads_;
        const int64_t n =
            reader_->read(file_, position_, static_cast<uint8_t *>(data), size_t(count));
        // An error must not be added: a negative count would move the unsigned position backwards.
        if (n > 0)
            position_ += uint64_t(n);
        return n;
    }
    bool close() override { return true; }

  private:
    std::shared_ptr<VirtualReader> reader_;
    ReaderFile file_;
    std::shared_ptr<std::atomic<int>> identification_reads_;
    uint64_t position_ = 0;
};

} // namespace

std::unique_ptr<HostFile> ReaderVolume::create_file(const std::string &name)
{
    // The name is checked first, so the reader is asked to create a command file only for the
    // command file's own name.
    if (reader_file_named(name) != ReaderFile::Command || !reader_->create_command_file())
        return nullptr;
    return std::make_unique<CommandFile>(reader_);
}

std::unique_ptr<HostFile> ReaderVolume::open_uncached(const std::string &name)
{
    const std::optional<ReaderFile> file = reader_file_named(name);
    if (!file || !reader_->plugged() || reader_->restarting())
        return nullptr;
    return std::make_unique<ReadFile>(reader_, *file, identification_reads_);
}

bool ReaderVolume::has_file(const std::string &name)
{
    return reader_file_named(name).has_value() && reader_->plugged() && !reader_->restarting();
}
