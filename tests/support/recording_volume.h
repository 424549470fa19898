// A stand-in for the reader's drive in tests: a MemoryVolume that keeps every
// command file written to it and every read made from it, and can answer a
// command by putting a reply in place. It does not model the reader.
#pragma once

#include "support/virtual_host.h"

#include <functional>
#include <string>
#include <vector>

class RecordingVolume : public MemoryVolume {
  public:
    struct Read {
        std::string name;
        uint32_t offset;
        int64_t count;
    };

    // Each CMD.CMD as it was when closed, in order.
    std::vector<std::vector<uint8_t>> commands;
    std::vector<Read> reads;
    // Called after each CMD.CMD is closed, with its content.
    std::function<void(RecordingVolume &, const std::vector<uint8_t> &)> on_command;
    // CMD.CMD cannot be created.
    bool refuse_commands = false;
    // H-DRIVER.DMP cannot be opened.
    bool refuse_replies = false;

    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        if (refuse_commands && name == "CMD.CMD")
            return nullptr;
        auto inner = MemoryVolume::create_file(name);
        return std::make_unique<File>(*this, name, std::move(inner));
    }

    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        auto inner =
            refuse_replies && name == "H-DRIVER.DMP" ? nullptr : MemoryVolume::open_uncached(name);
        if (!inner)
            return nullptr;
        return std::make_unique<File>(*this, name, std::move(inner));
    }

  private:
    class File : public HostFile {
      public:
        File(RecordingVolume &volume, std::string name, std::unique_ptr<HostFile> inner)
            : volume_(volume), name_(std::move(name)), inner_(std::move(inner))
        {
        }
        int64_t write(const void *data, int64_t count) override
        {
            return inner_->write(data, count);
        }
        bool seek(uint32_t offset) override
        {
            position_ = offset;
            return inner_->seek(offset);
        }
        int64_t read(void *data, int64_t count) override
        {
            volume_.reads.push_back({name_, position_, count});
            return inner_->read(data, count);
        }
        bool close() override
        {
            if (closed_)
                return false;
            closed_ = true;
            const bool ok = inner_->close();
            if (name_ == "CMD.CMD") {
                volume_.commands.push_back(volume_.get(name_));
                if (volume_.on_command)
                    volume_.on_command(volume_, volume_.commands.back());
            }
            return ok;
        }
        ~File() override { close(); }

      private:
        RecordingVolume &volume_;
        std::string name_;
        std::unique_ptr<HostFile> inner_;
        uint32_t position_ = 0;
        bool closed_ = false;
    };
};
