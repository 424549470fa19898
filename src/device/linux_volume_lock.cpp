#include "device/linux_volume_lock.h"

#include "device/linux_mount_open.h"

#include <cerrno>
#include <cstring>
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

std::string failed(const std::string &mount_point, int error)
{
    return mount_point + ": " + std::strerror(error);
}

} // namespace

std::unique_ptr<VolumeLock> lock_volume(const std::string &mount_point, int mount_id,
                                        std::string *problem)
{
    // As a folder, not through a link: anything else in its place (a FIFO,
    // whose open would wait for a writer, a file, a link) is refused at once.
    const int fd =
        ::open(mount_point.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = failed(mount_point, errno);
        return nullptr;
    }
    // The folder left behind by a volume that went away is not the volume.
    if (!on_mount(fd, mount_id)) {
        ::close(fd);
        *problem = failed(mount_point, ENODEV);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            *problem = failed(mount_point, error);
        return nullptr;
    }
    return std::make_unique<FlockedVolume>(fd);
}
