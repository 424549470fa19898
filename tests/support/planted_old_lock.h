// What another local user could plant where every program's reader lock
// used to be, a file in /tmp named after the volume's device numbers
// ("deroruv-reader-MAJOR-MINOR.lock"): a FIFO (whose open waits for a
// writer), a link, a file; or a /tmp that cannot be written at all. The
// test gets a /tmp of its own for it (a tmpfs mounted over /tmp in its own
// mount namespace, which the programs it starts inherit), so nothing on the
// machine meets what it plants. The build tree stays in view when it lies
// under /tmp (its folder there is bound into the new one); the test's own
// files and the reader's mount go in plant_free_folder() meanwhile.
#pragma once

#include "support/private_mounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Where a test that plants puts its files and mounts its reader: out of
// /tmp, which the plant covers.
inline QString plant_free_folder()
{
    return QFileInfo(QStringLiteral("/var/tmp")).isWritable() ? QStringLiteral("/var/tmp")
                                                              : QDir::currentPath();
}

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
        if (QFile::encodeName(QFileInfo(mount_point).absoluteFilePath()).startsWith("/tmp/")) {
            error_ = "the reader is mounted under /tmp, which the plant covers: " + mount_point;
            return;
        }
        // The build tree's folder in /tmp, if it lies there, seen through
        // the old /tmp while the new one is mounted over it.
        const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath());
        const QByteArray kept =
            program.startsWith("/tmp/") ? program.mid(5).split('/').value(0) : QByteArray();
        const int old_tmp = ::open("/tmp", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (old_tmp < 0 || ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) {
            error_ = QString("mounting a tmpfs on /tmp: ") + std::strerror(errno);
            if (old_tmp >= 0)
                ::close(old_tmp);
            return;
        }
        mounted_ = true;
        const std::string from = "/proc/self/fd/" + std::to_string(old_tmp) + "/" + kept.data();
        const std::string to = "/tmp/" + std::string(kept.data());
        const bool kept_in_view =
            kept.isEmpty() || (::mkdir(to.c_str(), 0755) == 0 &&
                               ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0);
        const int kept_errno = errno;
        ::close(old_tmp);
        if (!kept_in_view) {
            error_ = QString("keeping %1 in view: %2").arg(to.c_str(), std::strerror(kept_errno));
            return;
        }
        if (plant == OldLockPlant::ReadOnlyTmp &&
            ::mount("tmpfs", "/tmp", "tmpfs", MS_REMOUNT | MS_RDONLY, "mode=1777") != 0) {
            error_ = QString("making /tmp read-only: ") + std::strerror(errno);
            return;
        }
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
        // The bound build tree goes with it.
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
