// The Linux layer of the host-call seam: which mounted volumes are
// removable, their labels and their drive letters. Removable volumes (USB sticks, the
// reader, and FUSE mounts of the project's virtual reader) are presented as
// drive letters from D: on. A volume keeps its letter while it stays
// mounted and a newly mounted one takes the lowest free letter, so mounting
// another drive never moves a reader; "X:\NAME" names NAME in the root of
// that volume. Declared here so that tests can drive it on made-up
// /proc and /sys trees.
#pragma once

#include "device/host.h"
#include "device/linux_volume.h"
#include "device/mountinfo.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Where the layer looks; tests point these at trees of their own.
struct LinuxHostPaths {
    std::string mountinfo = "/proc/self/mountinfo";
    std::string sysfs_dev_block = "/sys/dev/block";
    std::string by_label = "/dev/disk/by-label";
};

class LinuxHost : public Host {
  public:
    explicit LinuxHost(LinuxHostPaths paths = LinuxHostPaths());
    // A host whose mount table is the text `mountinfo` itself, fixed for its
    // life: paths.mountinfo is not read.
    LinuxHost(std::string mountinfo, LinuxHostPaths paths);
    ~LinuxHost() override;

    uint32_t logical_drives() override;
    bool is_removable(char letter) override;
    bool volume_label(char letter, char *label, int size) override;
    std::unique_ptr<HostFile> create_file(const std::string &path) override;
    std::unique_ptr<HostFile> open_uncached(const std::string &path) override;
    // Files of the volume are taken from that very mount only, without
    // looking at the mount table again.
    std::shared_ptr<HostVolume> open_volume(char letter) override;
    // The same mount while it is there, else the volume now mounted where
    // it was (a reader that restarted comes back on the same mount point).
    std::shared_ptr<HostVolume> find_again(const std::shared_ptr<HostVolume> &volume,
                                           char letter) override;
    std::string mount_point(char letter) override;

    // The removable volumes with their letters, as of now.
    std::vector<RemovableVolume> volumes();
    // Maps "X:\NAME" onto X's mount point; other paths stay as they are.
    // False for "X:\..." when X is no volume.
    bool map_path(const std::string &path, std::string *native);

  private:
    // Mount ids are real (the table is procfs's, not a made-up one).
    bool live_mount_table();
    bool mount_table_unchanged();
    std::string read_mount_table();
    bool removable(const MountEntry &m, std::string *device_name);
    std::string label_of(const MountEntry &m, const std::string &device_name);

    LinuxHostPaths paths_;
    std::mutex mutex_;
    // Volumes are worked out again only when the mount table changes.
    std::optional<std::string> fixed_mountinfo_;
    int mountinfo_fd_ = -1; // kept open while it can report changes
    std::string last_mountinfo_;
    std::vector<RemovableVolume> volumes_;
};
