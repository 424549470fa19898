#include "operations/disk_sync.h"

#include <QFileDevice>

#include <cerrno>
#include <unistd.h>

bool sync_to_disk(QFileDevice &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return false;
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    // A file system that has no disk to sync to (EINVAL) has lost nothing.
    return result == 0 || errno == EINVAL;
}
