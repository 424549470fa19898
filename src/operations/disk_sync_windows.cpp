#include "operations/disk_sync.h"

#include <QFileDevice>

#include <io.h>

bool sync_to_disk(QFileDevice &file)
{
    // Qt hands out a C run-time descriptor for the file's native handle.
    const int fd = file.handle();
    return fd >= 0 && ::_commit(fd) == 0;
}
