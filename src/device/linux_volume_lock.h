// The lock that keeps a removable volume to one program at a time: an flock
// on the volume's own root folder. Every program that reaches the volume
// takes the same lock, whatever mount point or drive letter it uses; only
// those who may open the volume's root can take it; no file is created for
// it, so nothing in a folder others can write to can stand in for it; and
// the kernel drops it when the holder ends, however it ends.
#pragma once

#include "device/host.h"

#include <memory>
#include <string>

// The lock of the volume mounted at `mount_point` (mount `mount_id`; -1: any
// folder there will do). Null while another holder has it; null with
// `*problem` set when it cannot be taken at all.
std::unique_ptr<VolumeLock> lock_volume(const std::string &mount_point, int mount_id,
                                        std::string *problem);
