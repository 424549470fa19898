// Which reader a run talks to. The command line looks at every removable
// drive first, so it can list readers, refuse an ambiguous choice and name
// the one it uses; the run then sees only that drive, whatever the workers'
// own search would otherwise pick.
#pragma once

#include "host.h"

#include <QString>

#include <memory>
#include <vector>

struct ReaderDrive {
    char letter = 0;
    QString mount_point; // empty where the host has no mount points
    QString label;
    QString identification; // the reader's identification block, as text
    // Label and identification both begin with "WSC": the cartridge
    // operations can use it (a reader in its bootloader only updates).
    bool cartridge_ready = false;
};

// Removable drives with a readable identification block, by letter.
std::vector<ReaderDrive> list_readers();

// Picks the reader for a run: the one `wanted` names (a letter such as "E:"
// or a mount point), else the only suitable one. `maintenance` accepts a
// reader in its bootloader. An exit code other than success comes with a
// message for the user.
int choose_reader(const QString &wanted, bool maintenance, ReaderDrive *chosen, QString *message);

// The host seam narrowed to one drive letter: every other drive is absent.
class OneDriveHost : public Host {
  public:
    OneDriveHost(Host &inner, char letter) : inner_(inner), letter_(letter) {}
    uint32_t logical_drives() override;
    bool is_removable(char letter) override;
    bool volume_label(char letter, char *label, int size) override;
    std::unique_ptr<HostFile> create_file(const std::string &path) override;
    std::unique_ptr<HostFile> open_uncached(const std::string &path) override;
    std::shared_ptr<HostVolume> open_volume(char letter) override;
    std::shared_ptr<HostVolume> find_again(const std::shared_ptr<HostVolume> &volume,
                                           char letter) override;

  private:
    Host &inner_;
    char letter_;
};
