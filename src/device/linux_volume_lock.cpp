#include "device/linux_volume_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class FlockedVolume : public VolumeLock {
  public:
    explicit FlockedVolume(int fd) : fd_(fd) {}
    ~FlockedVolume() override { ::close(fd_); }

  private:
    int fd_;
};

// Opens the lock file of a volume for reading (all flock needs), creating
// it when it is not there; never through a link planted in its place.
int open_lock_file(const std::string &folder, unsigned major, unsigned minor)
{
    const std::string path =
        folder + "/deroruv-reader-" + std::to_string(major) + "-" + std::to_string(minor) + ".lock";
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(path.c_str(), kFlags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0444);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

std::unique_ptr<VolumeLock> lock_volume(const std::string &folder, unsigned major, unsigned minor)
{
    const int fd = open_lock_file(folder, major, minor);
    // Without a lock file (no writable folder for it) the volume is
    // used unguarded rather than not at all.
    if (fd < 0)
        return std::make_unique<VolumeLock>();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FlockedVolume>(fd);
}
