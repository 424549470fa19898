/*
 * Turns the mount table into a cached list of removable volumes with drive letters and answers the
 * host calls from it. Lookups by letter go through volumes(), which holds mutex_ while it checks
 * for a change and, if there is one, reads, filters and letters the table again. volumes_ and
 * last_mountinfo_ belong together: the text is the table from which the list was worked out. Plain
 * file calls map a drive path onto its mount point first, while open_volume hands out an object
 * bound to one mount.
 */
#include "device/host_linux.h"

#include "device/linux_mount_open.h"
#include "device/native_host.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr char kFirstLetter = 'D';
constexpr char kLastLetter = 'Z';

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string base_name(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dir_name(const std::string &path)
{
    // A slash at position 0 is the root itself, so "/a" gives "/" and not an empty string.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

bool real_path(const std::string &path, std::string *resolved)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return false;
    *resolved = buffer;
    return true;
}

} // namespace

LinuxHost::LinuxHost(LinuxHostPaths paths) : paths_(std::move(paths)) {}

LinuxHost::LinuxHost(std::string mountinfo, LinuxHostPaths paths)
    : paths_(std::move(paths)), fixed_mountinfo_(std::move(mountinfo))
{
}

LinuxHost::~LinuxHost()
{
    if (mountinfo_fd_ >= 0)
        ::close(mountinfo_fd_);
}

// procfs flags a change of the mount table to poll() with POLLPRI (once per
// change, for this open file), so an unchanged table is known without
// reading it. Other files (tests' made-up tables) are read every time; a
// fixed table is worked out once.
bool LinuxHost::live_mount_table()
{
    // The descriptor is first opened while volumes() reads the table, so this is false before
    // then. The mutex is not recursive, so volumes() must have returned before this is called.
    std::lock_guard<std::mutex> lock(mutex_);
    return mountinfo_fd_ >= 0;
}

bool LinuxHost::mount_table_unchanged()
{
    // last_mountinfo_ holds the fixed text once volumes() has worked it out, and from then on the
    // cached list is returned.
    if (fixed_mountinfo_)
        return *fixed_mountinfo_ == last_mountinfo_;
    if (mountinfo_fd_ < 0)
        return false;
    pollfd p{mountinfo_fd_, POLLPRI, 0};
    // The zero timeout asks without waiting. Polling uses up the change flag, so after a false
    // answer volumes() has to read the table or the change would be missed.
    return ::poll(&p, 1, 0) >= 0 && (p.revents & (POLLPRI | POLLERR)) == 0;
}

std::string LinuxHost::read_mount_table()
{
    if (fixed_mountinfo_)
        return *fixed_mountinfo_;
    if (mountinfo_fd_ < 0) {
        const int fd = ::open(paths_.mountinfo.c_str(), O_RDONLY | O_CLOEXEC);
        struct statfs fs;
        // Only a procfs file is kept open: poll() never raises POLLPRI for a regular file, so a
        // kept one would look unchanged for ever.
        if (fd >= 0 && ::fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC)
            mountinfo_fd_ = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    // The previous read left the offset at the end, so the kept descriptor is rewound to get the
    // whole table again.
    if (mountinfo_fd_ < 0 || ::lseek(mountinfo_fd_, 0, SEEK_SET) != 0)
        return read_text(paths_.mountinfo);
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(mountinfo_fd_, chunk, sizeof chunk);
        if (n > 0)
            text.append(chunk, static_cast<size_t>(n));
        else if (n == 0)
            return text;
        else if (errno != EINTR)
            return read_text(paths_.mountinfo);
    }
}

// Removable when the whole disk under the volume says so in sysfs, or when
// the volume is the virtual reader. `device_name` gets the block device's
// name ("sdb1") for the label lookup.
bool LinuxHost::removable(const MountEntry &m, std::string *device_name)
{
    device_name->clear();
    if (m.fstype == kVirtualReaderFsType)
        return true;
    // Major 0 means that no block device stands behind the mount, and a root other than "/" that
    // only a subfolder is mounted, as by a bind mount. The virtual reader has to be recognised
    // before this test, as FUSE mounts usually have major 0.
    if (m.major == 0 || m.root != "/")
        return false;
    std::string device;
    if (!real_path(paths_.sysfs_dev_block + "/" + std::to_string(m.major) + ":" +
                       std::to_string(m.minor),
                   &device))
        return false;
    *device_name = base_name(device);
    struct stat st;
    // In sysfs a partition's folder lies inside its disk's, and only the disk has the `removable`
    // file. If 8:17 resolves to .../block/sdb/sdb1, the `partition` file there leads to
    // .../block/sdb.
    const bool partition = ::stat((device + "/partition").c_str(), &st) == 0;
    const std::string disk = partition ? dir_name(device) : device;
    return read_text(disk + "/removable").compare(0, 1, "1") == 0;
}

std::string LinuxHost::label_of(const MountEntry &m, const std::string &device_name)
{
    if (!device_name.empty()) {
        if (DIR *dir = ::opendir(paths_.by_label.c_str())) {
            std::string found;
            while (const dirent *e = ::readdir(dir)) {
                char target[PATH_MAX];
                const std::string link = paths_.by_label + "/" + e->d_name;
                // readlink() adds no NUL, hence the byte kept back for it. It fails on "." and
                // "..", which are skipped that way.
                const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
                if (n <= 0)
                    continue;
                target[n] = '\0';
                // The links point to device nodes such as ../../sdb1, so comparing the last
                // component is enough.
                if (base_name(target) == device_name) {
                    found = decode_hex_escapes(e->d_name);
                    break;
                }
            }
            ::closedir(dir);
            if (!found.empty())
                return found;
        }
    }
    if (m.fstype == kVirtualReaderFsType)
        return m.source;
    // With no label found, the mount folder's name serves: /media/usb gives "usb", and "/" gives
    // an empty label.
    return base_name(m.mount_point);
}

std::vector<RemovableVolume> LinuxHost::volumes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (mount_table_unchanged())
        return volumes_;
    const std::string text = read_mount_table();
    // This also covers tables that cannot be polled: they are read on each call, but equal text
    // still saves the sysfs and label lookups.
    if (text == last_mountinfo_)
        return volumes_;

    // A later mount on the same directory hides the earlier one.
    std::vector<MountEntry> mounts;
    for (MountEntry &m : parse_mountinfo(text)) {
        mounts.erase(
            std::remove_if(mounts.begin(), mounts.end(),
                           [&](const MountEntry &e) { return e.mount_point == m.mount_point; }),
            mounts.end());
        mounts.push_back(std::move(m));
    }
    // This order decides which new volume gets the lower letter.
    std::sort(mounts.begin(), mounts.end(), [](const MountEntry &a, const MountEntry &b) {
        return a.mount_point < b.mount_point;
    });

    // A volume still mounted keeps its letter; new ones take the lowest free
    // letters, in mount-point order.
    std::vector<RemovableVolume> found;
    // Bit 0 stands for A, so D is bit 3.
    uint32_t taken = 0;
    for (const MountEntry &m : mounts) {
        std::string device_name;
        if (!removable(m, &device_name))
            continue;
        RemovableVolume v{'\0', m.mount_point, label_of(m, device_name), m.id};
        // Both id and mount point must match, because the kernel may reuse the id of an unmounted
        // file system.
        for (const RemovableVolume &old : volumes_)
            if (old.mount_id == m.id && old.mount_point == m.mount_point)
                v.letter = old.letter;
        if (v.letter)
            taken |= 1u << (v.letter - 'A');
        found.push_back(std::move(v));
    }
    // Letters are given out only after the first pass has marked every kept one. With D and F
    // kept, a new volume gets E and the next one G.
    volumes_.clear();
    for (RemovableVolume &v : found) {
        for (char letter = kFirstLetter; !v.letter && letter <= kLastLetter; ++letter) {
            if (!(taken & (1u << (letter - 'A')))) {
                v.letter = letter;
                taken |= 1u << (letter - 'A');
            }
        }
        // D to Z gives 23 letters; a volume that finds none free is left out of the list.
        if (v.letter)
            volumes_.push_back(std::move(v));
    }
    std::sort(
        volumes_.begin(), volumes_.end(),
        [](const RemovableVolume &a, const RemovableVolume &b) { return a.letter < b.letter; });
    last_mountinfo_ = text;
    return volumes_;
}

uint32_t LinuxHost::logical_drives()
{
    uint32_t mask = 0;
    // Volumes D and F give bits 3 and 5, a mask of 0x28.
    for (const RemovableVolume &v : volumes())
        mask |= 1u << (v.letter - 'A');
    return mask;
}

bool LinuxHost::is_removable(char letter)
{
    for (const RemovableVolume &v : volumes())
        if (v.letter == letter)
            return true;
    return false;
}

bool LinuxHost::volume_label(char letter, char *label, int size)
{
    if (!label || size <= 0)
        return false;
    for (const RemovableVolume &v : volumes()) {
        if (v.letter != letter)
            continue;
        // The label is cut to leave room for the NUL: with size 4, "READER" becomes "REA".
        const size_t n = std::min(v.label.size(), static_cast<size_t>(size - 1));
        std::memcpy(label, v.label.data(), n);
        label[n] = '\0';
        return true;
    }
    return false;
}

bool LinuxHost::map_path(const std::string &path, std::string *native)
{
    // Only a capital letter followed by ":\" counts as a drive path, so "d:\x" passes through
    // unchanged as a native name.
    const bool drive_path =
        path.size() >= 3 && path[0] >= 'A' && path[0] <= 'Z' && path[1] == ':' && path[2] == '\\';
    if (!drive_path) {
        *native = path;
        return true;
    }
    for (const RemovableVolume &v : volumes()) {
        if (v.letter != path[0])
            continue;
        std::string name = path.substr(3);
        std::replace(name.begin(), name.end(), '\\', '/');
        *native = v.mount_point + (v.mount_point == "/" ? "" : "/") + name;
        return true;
    }
    return false;
}

std::unique_ptr<HostFile> LinuxHost::create_file(const std::string &path)
{
    std::string native;
    if (!map_path(path, &native))
        return nullptr;
    // The names differ exactly when a drive path was mapped, so files on a volume are synced on
    // close and ordinary host files are not.
    return create_on(AT_FDCWD, native, native != path);
}

std::unique_ptr<HostFile> LinuxHost::open_uncached(const std::string &path)
{
    std::string native;
    if (!map_path(path, &native))
        return nullptr;
    return open_uncached_on(AT_FDCWD, native);
}

std::shared_ptr<HostVolume> LinuxHost::open_volume(char letter)
{
    // volumes() runs first and releases the mutex, so live_mount_table() can lock it and sees the
    // descriptor that call may have opened.
    for (const RemovableVolume &v : volumes())
        if (v.letter == letter)
            return std::make_shared<LinuxVolume>(v, live_mount_table());
    return nullptr;
}

std::shared_ptr<HostVolume> LinuxHost::find_again(const std::shared_ptr<HostVolume> &volume,
                                                  char letter)
{
    // The cast gives null for a null volume or one of another type, and then the letter alone
    // decides.
    const auto *was = dynamic_cast<const LinuxVolume *>(volume.get());
    if (!was)
        return open_volume(letter);
    for (const RemovableVolume &v : volumes()) {
        if (v.mount_id == was->volume().mount_id && v.mount_point == was->volume().mount_point)
            return volume;
    }
    // A new mount on the old folder has another id and may have another letter, so v.letter is
    // used and not `letter`.
    for (const RemovableVolume &v : volumes())
        if (v.mount_point == was->volume().mount_point)
            return open_volume(v.letter);
    return nullptr;
}

std::string LinuxHost::mount_point(char letter)
{
    for (const RemovableVolume &v : volumes())
        if (v.letter == letter)
            return v.mount_point;
    return std::string();
}

Host &native_host()
{
    // Built on the first call and shared by all callers, which keeps the letters consistent
    // between them.
    static LinuxHost linux_host;
    return linux_host;
}
