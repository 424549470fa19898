// Makes sure what was written to an open file is on the disk itself, not
// only in the system's cache: a disk that runs out of room or fails after
// the writes returned (delayed allocation, a network drive) says so only
// here. One implementation per system: disk_sync.cpp (fsync),
// disk_sync_windows.cpp (_commit, which flushes the file's buffers).
#pragma once

class QFileDevice;

// False when the system could not put the file's data on the disk.
bool sync_to_disk(QFileDevice &file);
