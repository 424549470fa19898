// Opening files on one mount only: a file that turns out to lie on another
// mount (a drive mounted over the same folder meanwhile) is refused, so a
// command never reaches a drive it was not meant for.
#pragma once

#include "device/host.h"

#include <memory>
#include <string>

// Whether the open file `fd` lies on the mount `mount_id` (-1: any). A
// kernel that cannot tell passes.
bool on_mount(int fd, int mount_id);
// Opens `path` with `flags` (relative to the folder `dir`, or to the
// working folder for AT_FDCWD), only on the mount `mount_id` (-1: any).
int open_on(int dir, const std::string &path, int flags, int mount_id);
// Creates `path` for writing, truncated; files on a reader's volume go out
// before close returns (`sync_on_close`).
std::unique_ptr<HostFile> create_on(int dir, const std::string &path, bool sync_on_close,
                                    int mount_id = -1);
// Opens an existing `path` for reads that bypass the page cache.
std::unique_ptr<HostFile> open_uncached_on(int dir, const std::string &path, int mount_id = -1);
