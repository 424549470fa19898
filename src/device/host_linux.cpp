#include "host_linux.h"

#include "bounce_read.h"
#include "native_host.h"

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
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr char kFirstLetter = 'D';
constexpr char kLastLetter = 'Z';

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

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_octal(char c)
{
    return c >= '0' && c <= '7';
}

class LinuxFile : public HostFile {
  public:
    LinuxFile(int fd, bool direct, bool sync_on_close)
        : fd_(fd), direct_(direct), sync_on_close_(sync_on_close)
    {
    }
    ~LinuxFile() override { close(); }

    int64_t write(const void *data, int64_t count) override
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

    bool seek(uint32_t offset) override
    {
        position_ = offset;
        return fd_ >= 0;
    }

    int64_t read(void *data, int64_t count) override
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

    bool close() override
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

  private:
    // The caller's buffer need not be aligned: bounce_read reads the aligned
    // span around the request into aligned memory when it has to.
    int64_t read_direct(void *data, int64_t count)
    {
        return bounce_read(position_, data, count,
                           [this](uint64_t offset, void *buffer, int64_t length) {
                               ssize_t n;
                               do
                                   n = ::pread(fd_, buffer, static_cast<size_t>(length),
                                               static_cast<off_t>(offset));
                               while (n < 0 && errno == EINTR);
                               return n < 0 ? int64_t(-1) : int64_t(n);
                           });
    }

    // For filesystems that refuse O_DIRECT: drop the cached pages first so
    // the read goes to the device.
    int64_t read_dropping_cache(void *data, int64_t count)
    {
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
        ssize_t n;
        do
            n = ::pread(fd_, data, static_cast<size_t>(count), static_cast<off_t>(position_));
        while (n < 0 && errno == EINTR);
        return n < 0 ? -1 : n;
    }

    int fd_;
    bool direct_;
    bool sync_on_close_;
    uint64_t position_ = 0;
};

// Whether the open file `fd` lies on the mount `mount_id` (-1: any). A
// kernel that cannot tell passes.
bool on_mount(int fd, int mount_id)
{
    struct statx st;
    if (mount_id < 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &st) != 0 ||
        !(st.stx_mask & STATX_MNT_ID))
        return true;
    return st.stx_mnt_id == static_cast<uint64_t>(mount_id);
}

// Opens `path` with `flags` (relative to the folder `dir`, or to the
// working folder for AT_FDCWD), only on the mount `mount_id` (-1: any).
int open_on(int dir, const std::string &path, int flags, int mount_id)
{
    const int fd = ::openat(dir, path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 && !on_mount(fd, mount_id)) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

// Files on a reader's volume go out before close returns (`sync_on_close`).
std::unique_ptr<HostFile> create_on(int dir, const std::string &path, bool sync_on_close,
                                    int mount_id = -1)
{
    const int fd = open_on(dir, path, O_WRONLY | O_CREAT | O_TRUNC, mount_id);
    if (fd < 0)
        return nullptr;
    return std::make_unique<LinuxFile>(fd, false, sync_on_close);
}

std::unique_ptr<HostFile> open_uncached_on(int dir, const std::string &path, int mount_id = -1)
{
    bool direct = true;
    int fd = open_on(dir, path, O_RDONLY | O_DIRECT, mount_id);
    if (fd < 0 && errno == EINVAL) {
        direct = false;
        fd = open_on(dir, path, O_RDONLY, mount_id);
    }
    if (fd < 0)
        return nullptr;
    return std::make_unique<LinuxFile>(fd, direct, false);
}

// A volume held through an flock on a file named after the volume's device
// numbers: every program on the machine takes the same lock for the same
// volume, whatever its mount point, and the kernel drops it when the
// holder ends, however it ends.
class FlockedVolume : public VolumeLock {
  public:
    explicit FlockedVolume(int fd) : fd_(fd) {}
    ~FlockedVolume() override { ::close(fd_); }

  private:
    int fd_;
};

// Opens the lock file of a volume for reading (all flock needs), creating
// it when it is not there; never through a link planted in its place.
int open_lock_file(const std::string &folder, const RemovableVolume &v)
{
    const std::string path = folder + "/deroruv-reader-" + std::to_string(v.major) + "-" +
                             std::to_string(v.minor) + ".lock";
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

// A removable volume as it was resolved: its files are opened by the mount
// point and taken only from that very mount, so a drive mounted elsewhere
// meanwhile, or over the same directory, never gets them. Nothing is held
// open, so the drive can still be ejected.
class LinuxVolume : public HostVolume {
  public:
    LinuxVolume(RemovableVolume volume, bool check_mount, std::string lock_folder)
        : volume_(std::move(volume)), check_mount_(check_mount),
          lock_folder_(std::move(lock_folder))
    {
    }

    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        return in_root([&](int root) { return create_on(root, name, true, mount()); });
    }
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        return in_root([&](int root) { return open_uncached_on(root, name, mount()); });
    }
    bool has_file(const std::string &name) override
    {
        struct stat st;
        return ::stat(path_of(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    std::unique_ptr<VolumeLock> try_lock() override
    {
        const int fd = open_lock_file(lock_folder_, volume_);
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
    const RemovableVolume &volume() const { return volume_; }

  private:
    std::string path_of(const std::string &name) const
    {
        return volume_.mount_point + (volume_.mount_point == "/" ? "" : "/") + name;
    }
    int mount() const { return check_mount_ ? volume_.mount_id : -1; }
    // Calls `open` with the volume's root folder while the mount is there.
    // Once it is gone (the reader unplugged, its FUSE process ended), the
    // mount point is a bare folder of the file system below: a file created
    // there would reach no reader, so the folder is checked first.
    template <class Open> std::unique_ptr<HostFile> in_root(Open open) const
    {
        const int root = ::open(volume_.mount_point.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (root < 0)
            return nullptr;
        std::unique_ptr<HostFile> file = on_mount(root, mount()) ? open(root) : nullptr;
        ::close(root);
        return file;
    }

    RemovableVolume volume_;
    bool check_mount_;
    std::string lock_folder_;
};

} // namespace

std::string decode_octal_escapes(const std::string &field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1]) &&
            is_octal(field[i + 2]) && is_octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string decode_hex_escapes(const std::string &name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            hex_value(name[i + 2]) >= 0 && hex_value(name[i + 3]) >= 0) {
            out += static_cast<char>(hex_value(name[i + 2]) * 16 + hex_value(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// A line reads: id parent major:minor root mount-point options
// [optional fields...] - fstype source super-options
std::vector<MountEntry> parse_mountinfo(const std::string &text)
{
    std::vector<MountEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        const auto dash = std::find(w.begin(), w.end(), "-");
        if (w.size() < 6 || dash == w.end() || dash - w.begin() < 6 || w.end() - dash < 3)
            continue;
        MountEntry m;
        if (std::sscanf(w[0].c_str(), "%d", &m.id) != 1 ||
            std::sscanf(w[2].c_str(), "%u:%u", &m.major, &m.minor) != 2)
            continue;
        m.root = decode_octal_escapes(w[3]);
        m.mount_point = decode_octal_escapes(w[4]);
        m.fstype = decode_octal_escapes(dash[1]);
        m.source = decode_octal_escapes(dash[2]);
        entries.push_back(std::move(m));
    }
    return entries;
}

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
    std::lock_guard<std::mutex> lock(mutex_);
    return mountinfo_fd_ >= 0;
}

bool LinuxHost::mount_table_unchanged()
{
    if (fixed_mountinfo_)
        return *fixed_mountinfo_ == last_mountinfo_;
    if (mountinfo_fd_ < 0)
        return false;
    pollfd p{mountinfo_fd_, POLLPRI, 0};
    return ::poll(&p, 1, 0) >= 0 && (p.revents & (POLLPRI | POLLERR)) == 0;
}

std::string LinuxHost::read_mount_table()
{
    if (fixed_mountinfo_)
        return *fixed_mountinfo_;
    if (mountinfo_fd_ < 0) {
        const int fd = ::open(paths_.mountinfo.c_str(), O_RDONLY | O_CLOEXEC);
        struct statfs fs;
        if (fd >= 0 && ::fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC)
            mountinfo_fd_ = fd;
        else if (fd >= 0)
            ::close(fd);
    }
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
    if (m.major == 0 || m.root != "/")
        return false;
    std::string device;
    if (!real_path(paths_.sysfs_dev_block + "/" + std::to_string(m.major) + ":" +
                       std::to_string(m.minor),
                   &device))
        return false;
    *device_name = base_name(device);
    struct stat st;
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
                const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
                if (n <= 0)
                    continue;
                target[n] = '\0';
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
    return base_name(m.mount_point);
}

std::vector<RemovableVolume> LinuxHost::volumes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (mount_table_unchanged())
        return volumes_;
    const std::string text = read_mount_table();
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
    std::sort(mounts.begin(), mounts.end(), [](const MountEntry &a, const MountEntry &b) {
        return a.mount_point < b.mount_point;
    });

    // A volume still mounted keeps its letter; new ones take the lowest free
    // letters, in mount-point order.
    std::vector<RemovableVolume> found;
    uint32_t taken = 0;
    for (const MountEntry &m : mounts) {
        std::string device_name;
        if (!removable(m, &device_name))
            continue;
        RemovableVolume v{'\0', m.mount_point, label_of(m, device_name), m.id, m.major, m.minor};
        for (const RemovableVolume &old : volumes_)
            if (old.mount_id == m.id && old.mount_point == m.mount_point)
                v.letter = old.letter;
        if (v.letter)
            taken |= 1u << (v.letter - 'A');
        found.push_back(std::move(v));
    }
    volumes_.clear();
    for (RemovableVolume &v : found) {
        for (char letter = kFirstLetter; !v.letter && letter <= kLastLetter; ++letter) {
            if (!(taken & (1u << (letter - 'A')))) {
                v.letter = letter;
                taken |= 1u << (letter - 'A');
            }
        }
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
        const size_t n = std::min(v.label.size(), static_cast<size_t>(size - 1));
        std::memcpy(label, v.label.data(), n);
        label[n] = '\0';
        return true;
    }
    return false;
}

bool LinuxHost::map_path(const std::string &path, std::string *native)
{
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
    for (const RemovableVolume &v : volumes())
        if (v.letter == letter)
            return std::make_shared<LinuxVolume>(v, live_mount_table(), paths_.lock_folder);
    return nullptr;
}

std::shared_ptr<HostVolume> LinuxHost::find_again(const std::shared_ptr<HostVolume> &volume,
                                                  char letter)
{
    const auto *was = dynamic_cast<const LinuxVolume *>(volume.get());
    if (!was)
        return open_volume(letter);
    for (const RemovableVolume &v : volumes()) {
        if (v.mount_id == was->volume().mount_id && v.mount_point == was->volume().mount_point)
            return volume;
    }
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
    static LinuxHost linux_host;
    return linux_host;
}
