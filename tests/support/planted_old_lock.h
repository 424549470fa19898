// What another local user could plant where every program's reader lock
// used to be, a file in /tmp named after the volume's device numbers
// ("deroruv-reader-MAJOR-MINOR.lock"): a FIFO (whose open waits for a
// writer), a link, a file; or a /tmp that cannot be written at all. The
// test gets a /tmp of its own for it (a tmpfs mounted over /tmp in its own
// mount namespace, which the programs it starts inherit), so nothing on the
// machine meets what it plants; its own files must lie elsewhere meanwhile.
#pragma once

#include "support/private_mounts.h"

#include <QFile>
#include <QMetaType>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

enum class OldLockPlant { Fifo, Link, File, ReadOnlyTmp };
Q_DECLARE_METATYPE(OldLockPlant)

class PlantedOldLock {
  public:
    // For the volume mounted at `mount_point`.
    PlantedOldLock(OldLockPlant plant, const QString &mount_point)
    {
        const std::string isolation = enter_private_mounts();
        struct stat st;
        if (!isolation.empty()) {
            error_ = QString::fromStdString(isolation);
            return;
        }
        if (::stat(QFile::encodeName(mount_point).constData(), &st) != 0) {
            error_ = "no mount at " + mount_point;
            return;
        }
        const unsigned long read_only = plant == OldLockPlant::ReadOnlyTmp ? MS_RDONLY : 0;
        if (::mount("tmpfs", "/tmp", "tmpfs", read_only, "mode=1777") != 0) {
            error_ = QString("mounting a tmpfs on /tmp: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        const std::string lock = "/tmp/deroruv-reader-" + std::to_string(major(st.st_dev)) + "-" +
                                 std::to_string(minor(st.st_dev)) + ".lock";
        int result = 0;
        switch (plant) {
        case OldLockPlant::Fifo:
            result = ::mkfifo(lock.c_str(), 0666);
            break;
        case OldLockPlant::Link:
            result = ::symlink("/tmp/elsewhere", lock.c_str());
            break;
        case OldLockPlant::File:
            result = ::close(::open(lock.c_str(), O_CREAT | O_WRONLY, 0000)) == 0 &&
                             ::chown(lock.c_str(), 65534, 65534) == 0
                         ? 0
                         : -1;
            break;
        case OldLockPlant::ReadOnlyTmp:
            break;
        }
        if (result != 0)
            error_ = QString("planting ") + lock.c_str() + ": " + std::strerror(errno);
    }
    ~PlantedOldLock()
    {
        if (mounted_)
            ::umount2("/tmp", MNT_DETACH);
    }
    PlantedOldLock(const PlantedOldLock &) = delete;
    PlantedOldLock &operator=(const PlantedOldLock &) = delete;

    bool ok() const { return mounted_ && error_.isEmpty(); }
    QByteArray error() const { return error_.toLocal8Bit(); }

  private:
    bool mounted_ = false;
    QString error_;
};
