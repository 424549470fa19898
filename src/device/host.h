// The host-call seam: everything the command channel needs from the
// operating system to reach the reader's drive and the user's files.
//
// The channel is written once against this interface. Native layers (Linux,
// Windows) and the in-process virtual host used by tests implement it; a
// reader session is given the host it works with, never a process-wide one.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// One open file. Destroying it closes it if close() was not called.
class HostFile {
  public:
    virtual ~HostFile() = default;
    // Bytes written, or -1 when the write call failed.
    virtual int64_t write(const void *data, int64_t count) = 0;
    // Moves the file position to `offset` bytes from the start.
    virtual bool seek(uint32_t offset) = 0;
    // Bytes read (0 at end of file), or -1 when the read call failed.
    virtual int64_t read(void *data, int64_t count) = 0;
    // Closes the file; false when the close reported an error.
    virtual bool close() = 0;
};

// A volume held for one user; destroying it lets the volume go.
class VolumeLock {
  public:
    virtual ~VolumeLock() = default;
};

// One drive's volume, resolved once: its files are opened on that volume
// whatever happens to the drive letters afterwards, so every command of a
// run reaches the reader it started with.
class HostVolume {
  public:
    virtual ~HostVolume() = default;
    // As Host::create_file and Host::open_uncached, for the file `name`
    // ("CMD.CMD") in the root of the volume.
    virtual std::unique_ptr<HostFile> create_file(const std::string &name) = 0;
    virtual std::unique_ptr<HostFile> open_uncached(const std::string &name) = 0;
    // Whether the file `name` is in the root of the volume, asked without
    // opening it (a reader restarting shows no files, and should not be
    // sent an open). This default opens it.
    virtual bool has_file(const std::string &name) { return open_uncached(name) != nullptr; }
    // The volume for one holder at a time, until the lock is destroyed; null
    // while another holder has it. Null with `*problem` set (the system's
    // words) when the lock cannot be taken at all: the volume is then not to
    // be used, since nothing would keep other users away. Never waits. The
    // native layers lock the volume itself, so that other programs see the
    // lock too and the system drops it when a program ends; this default
    // serves the holders of this one object.
    virtual std::unique_ptr<VolumeLock> try_lock(std::string *problem);

  private:
    std::shared_ptr<std::atomic<bool>> held_ = std::make_shared<std::atomic<bool>>(false);
};

// Paths and labels are UTF-8 on Windows (its layer speaks UTF-16 to the
// system) and the file system's own bytes elsewhere.
class Host {
  public:
    virtual ~Host() = default;
    // Present drive letters, bit 0 for A:.
    virtual uint32_t logical_drives() = 0;
    // Whether the drive `letter` (e.g. 'E') is a removable drive.
    virtual bool is_removable(char letter) = 0;
    // Copies the volume label, NUL-terminated and cut to `size` - 1
    // characters, into `label`. False when the volume cannot be asked.
    virtual bool volume_label(char letter, char *label, int size) = 0;
    // Opens `path` for writing with no sharing, created anew (an existing
    // file is truncated). Null when that fails.
    virtual std::unique_ptr<HostFile> create_file(const std::string &path) = 0;
    // Opens an existing `path` for reading, sharing reading and writing,
    // with host caching off. Reads need not be aligned: the layer bounces
    // them through aligned memory where the system demands it. Null when the
    // file cannot be opened.
    virtual std::unique_ptr<HostFile> open_uncached(const std::string &path) = 0;
    // The volume drive `letter` names now; null when there is none.
    virtual std::shared_ptr<HostVolume> open_volume(char letter) = 0;
    // After the device restarted: the volume that stands where `volume`
    // (opened as drive `letter`) stood; `volume` itself while it is still
    // there. Null when there is none.
    virtual std::shared_ptr<HostVolume> find_again(const std::shared_ptr<HostVolume> &volume,
                                                   char letter) = 0;
    // Where the host shows drive `letter` besides its letter (a Linux mount
    // point); empty where drives have nothing else.
    virtual std::string mount_point(char /*letter*/) { return std::string(); }
};
