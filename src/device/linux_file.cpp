#include "device/linux_file.h"

#include "device/bounce_read.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

LinuxFile::LinuxFile(int fd, bool direct, bool sync_on_close)
    : fd_(fd), direct_(direct), sync_on_close_(sync_on_close)
{
}

LinuxFile::~LinuxFile()
{
    close();
}

int64_t LinuxFile::write(const void *data, int64_t count)
{
    if (fd_ < 0 || count < 0 || (count > 0 && !data))
        return -1;
    ssize_t n;
    do
        n = ::pwrite(fd_, data, static_cast<size_t>(count), static_cast<off_t>(position_));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return -1;
    position_ += n;
    return n;
}

bool LinuxFile::seek(uint32_t offset)
{
    position_ = offset;
    return fd_ >= 0;
}

int64_t LinuxFile::read(void *data, int64_t count)
{
    if (fd_ < 0 || count < 0 || (count > 0 && !data))
        return -1;
    if (count == 0)
        return 0;
    const int64_t n = direct_ ? read_direct(data, count) : read_dropping_cache(data, count);
    if (n > 0)
        position_ += n;
    return n;
}

bool LinuxFile::close()
{
    if (fd_ < 0)
        return false;
    // The reader acts on a command file when it reaches the device, so
    // its files go out before close returns.
    bool ok = true;
    if (sync_on_close_ && ::fsync(fd_) != 0 && errno != EINVAL && errno != ENOSYS)
        ok = false;
    if (::close(fd_) != 0)
        ok = false;
    fd_ = -1;
    return ok;
}

// The caller's buffer need not be aligned: bounce_read reads the aligned
// span around the request into aligned memory when it has to.
int64_t LinuxFile::read_direct(void *data, int64_t count)
{
    return bounce_read(
        position_, data, count, [this](uint64_t offset, void *buffer, int64_t length) {
            ssize_t n;
            do
                n = ::pread(fd_, buffer, static_cast<size_t>(length), static_cast<off_t>(offset));
            while (n < 0 && errno == EINTR);
            return n < 0 ? int64_t(-1) : int64_t(n);
        });
}

// For filesystems that refuse O_DIRECT: drop the cached pages first so
// the read goes to the device.
int64_t LinuxFile::read_dropping_cache(void *data, int64_t count)
{
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    ssize_t n;
    do
        n = ::pread(fd_, data, static_cast<size_t>(count), static_cast<off_t>(position_));
    while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : n;
}
