// The lock that keeps a removable volume to one program at a time: an flock
// on a file named after the volume's device numbers, so every program on
// the machine takes the same lock for the same volume, whatever its mount
// point, and the kernel drops it when the holder ends, however it ends.
#pragma once

#include "device/host.h"

#include <memory>
#include <string>

// The lock of the volume on device `major`:`minor`, its file in `folder`;
// null while another holder has it.
std::unique_ptr<VolumeLock> lock_volume(const std::string &folder, unsigned major, unsigned minor);
