// A removable volume of the Linux layer as it was resolved: its files are
// opened by the mount point and taken only from that very mount, so a drive
// mounted elsewhere meanwhile, or over the same directory, never gets them.
// Nothing is held open but the lock of the one using it (see
// linux_volume_lock.h), so the drive can be ejected between runs.
#pragma once

#include "device/host.h"

#include <memory>
#include <string>

// A removable volume as the layer presents it.
struct RemovableVolume {
    char letter;
    std::string mount_point;
    std::string label;
    int mount_id;
};

class LinuxVolume : public HostVolume {
  public:
    // `check_mount`: the mount ids are real, so files (and the lock) are
    // checked to lie on that very mount.
    LinuxVolume(RemovableVolume volume, bool check_mount);

    std::unique_ptr<HostFile> create_file(const std::string &name) override;
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override;
    bool has_file(const std::string &name) override;
    std::unique_ptr<VolumeLock> try_lock(std::string *problem) override;
    const RemovableVolume &volume() const { return volume_; }

  private:
    std::string path_of(const std::string &name) const;
    int mount() const { return check_mount_ ? volume_.mount_id : -1; }
    // Calls `open` with the volume's root folder while the mount is there.
    template <class Open> std::unique_ptr<HostFile> in_root(Open open) const;

    RemovableVolume volume_;
    bool check_mount_;
};
