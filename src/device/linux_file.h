// An open file of the Linux layer. Reads of the reader's files bypass the
// page cache (O_DIRECT, or the cached pages dropped where a file system
// refuses O_DIRECT); files on a reader's volume go out before close returns.
#pragma once

#include "device/host.h"

class LinuxFile : public HostFile {
  public:
    // `direct`: `fd` was opened with O_DIRECT; `sync_on_close`: the file is
    // flushed to its device before close returns.
    LinuxFile(int fd, bool direct, bool sync_on_close);
    ~LinuxFile() override;

    int64_t write(const void *data, int64_t count) override;
    bool seek(uint32_t offset) override;
    int64_t read(void *data, int64_t count) override;
    bool close() override;

  private:
    int64_t read_direct(void *data, int64_t count);
    int64_t read_dropping_cache(void *data, int64_t count);

    int fd_;
    bool direct_;
    bool sync_on_close_;
    uint64_t position_ = 0;
};
