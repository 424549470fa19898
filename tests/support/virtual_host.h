// The in-process virtual host: drives whose letters, types, labels and files
// a test chooses. A test hands it to the operations in their reader setup;
// product code does not know it exists. Paths that do not name one of its drives ("X:\NAME") go to
// the native host, so the user's own files are real files.
#pragma once

#include "device/host.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The files of one virtual drive, by root-relative name ("CMD.CMD").
using VirtualVolume = HostVolume;

// A volume of plain byte buffers.
class MemoryVolume : public VirtualVolume {
  public:
    std::unique_ptr<HostFile> create_file(const std::string &name) override;
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override;

    void put(const std::string &name, std::vector<uint8_t> content);
    // Content of `name`; empty when there is no such file.
    std::vector<uint8_t> get(const std::string &name) const;
    bool exists(const std::string &name) const;

  private:
    friend class MemoryFile;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> files_;
};

class VirtualHost : public Host {
  public:
    void add_drive(char letter, bool removable, const std::string &label,
                   std::shared_ptr<VirtualVolume> volume);
    void remove_drive(char letter);

    uint32_t logical_drives() override;
    bool is_removable(char letter) override;
    bool volume_label(char letter, char *label, int size) override;
    std::unique_ptr<HostFile> create_file(const std::string &path) override;
    std::unique_ptr<HostFile> open_uncached(const std::string &path) override;
    std::shared_ptr<HostVolume> open_volume(char letter) override;
    // The same volume while any drive still holds it, else the one at `letter`.
    std::shared_ptr<HostVolume> find_again(const std::shared_ptr<HostVolume> &volume,
                                           char letter) override;

  private:
    struct Drive {
        bool removable;
        std::string label;
        std::shared_ptr<VirtualVolume> volume;
    };
    // The drive a path "X:\NAME" names, and NAME; null for other paths.
    std::shared_ptr<VirtualVolume> volume_of(const std::string &path, std::string *name);

    std::mutex mutex_;
    std::map<char, Drive> drives_;
};
