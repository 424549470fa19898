// A small tmpfs for running out of disk space on purpose. It is mounted in
// the test process's own mount namespace, so nothing outside the process
// sees it and it goes away with the process.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

class SmallDisk {
  public:
    explicit SmallDisk(qint64 bytes)
    {
        if (!dir_.isValid()) {
            why_ = "no temporary folder";
            return;
        }
        if (!private_namespace()) {
            why_ = QString("no private mount namespace: ") + std::strerror(errno);
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", 0,
                    options.constData()) != 0) {
            why_ = QString("tmpfs could not be mounted: ") + std::strerror(errno);
            return;
        }
        ok_ = true;
    }
    ~SmallDisk()
    {
        if (ok_)
            ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ok() const { return ok_; }
    // Why the disk is missing, for the skip message.
    QString why() const { return why_; }
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }

  private:
    // Once per process: a mount namespace of its own whose mounts do not
    // propagate back to the machine's.
    static bool private_namespace()
    {
        static const bool done = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return done;
    }

    QTemporaryDir dir_;
    bool ok_ = false;
    QString why_;
};
