/*
 * Opens files relative to a folder and checks the mount on the resulting descriptor, so a mount
 * made after the path was resolved cannot change the answer.
 */
#include "device/linux_mount_open.h"

#include "device/linux_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool on_mount(int fd, int mount_id)
{
    struct statx st;
    // The kernel clears the mask bit when it does not supply the id.
    if (mount_id < 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &st) != 0 ||
        !(st.stx_mask & STATX_MNT_ID))
        return true;
    return st.stx_mnt_id == static_cast<uint64_t>(mount_id);
}

int open_on(int dir, const std::string &path, int flags, int mount_id)
{
    const int fd = ::openat(dir, path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 && !on_mount(fd, mount_id)) {
        ::close(fd);
        // Set after close(), which may change errno; being other than EINVAL, it does not trigger
        // the retry in open_uncached_on.
        errno = ENOENT;
        return -1;
    }
    return fd;
}

std::unique_ptr<HostFile> create_on(int dir, const std::string &path, bool sync_on_close,
                                    int mount_id)
{
    const int fd = open_on(dir, path, O_WRONLY | O_CREAT | O_TRUNC, mount_id);
    if (fd < 0)
        return nullptr;
    return std::make_unique<LinuxFile>(fd, false, sync_on_close);
}

std::unique_ptr<HostFile> open_uncached_on(int dir, const std::string &path, int mount_id)
{
    bool direct = true;
    int fd = open_on(dir, path, O_RDONLY | O_DIRECT, mount_id);
    // EINVAL is how a file system refuses O_DIRECT; LinuxFile then drops cached pages before
    // reading.
    if (fd < 0 && errno == EINVAL) {
        direct = false;
        fd = open_on(dir, path, O_RDONLY, mount_id);
    }
    if (fd < 0)
        return nullptr;
    return std::make_unique<LinuxFile>(fd, direct, false);
}
