#include "device/linux_volume.h"

#include "device/linux_mount_open.h"
#include "device/linux_volume_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LinuxVolume::LinuxVolume(RemovableVolume volume, bool check_mount)
    : volume_(std::move(volume)), check_mount_(check_mount)
{
}

std::unique_ptr<HostFile> LinuxVolume::create_file(const std::string &name)
{
    return in_root([&](int root) { return create_on(root, name, true, mount()); });
}

std::unique_ptr<HostFile> LinuxVolume::open_uncached(const std::string &name)
{
    return in_root([&](int root) { return open_uncached_on(root, name, mount()); });
}

bool LinuxVolume::has_file(const std::string &name)
{
    struct stat st;
    return ::stat(path_of(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::unique_ptr<VolumeLock> LinuxVolume::try_lock(std::string *problem)
{
    return lock_volume(volume_.mount_point, mount(), problem);
}

std::string LinuxVolume::path_of(const std::string &name) const
{
    return volume_.mount_point + (volume_.mount_point == "/" ? "" : "/") + name;
}

// Once the mount is gone (the reader unplugged, its FUSE process ended), the
// mount point is a bare folder of the file system below: a file created
// there would reach no reader, so the folder is checked first.
template <class Open> std::unique_ptr<HostFile> LinuxVolume::in_root(Open open) const
{
    const int root = ::open(volume_.mount_point.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return nullptr;
    std::unique_ptr<HostFile> file = on_mount(root, mount()) ? open(root) : nullptr;
    ::close(root);
    return file;
}
