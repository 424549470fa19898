// A small tmpfs for running out of disk space on purpose. It is mounted in
// the test process's own mount namespace, so nothing outside the process
// sees it and it goes away with the process.
#pragma once

#include "support/private_mounts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class SmallDisk {
  public:
    explicit SmallDisk(qint64 bytes)
    {
        if (!dir_.isValid()) {
            why_ = "no temporary folder";
            return;
        }
        const std::string no_namespace = enter_private_mounts();
        if (!no_namespace.empty()) {
            why_ = QString::fromStdString(no_namespace);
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
    // Why the disk is missing, for the failure message.
    QString why() const { return why_; }
    // Takes all the free space but `room` bytes (whole pages), with a file
    // in a folder of its own that listings of the disk's files do not show.
    bool fill(qint64 room = 0)
    {
        if (!ok_ || !QDir(path()).mkpath(kFiller))
            return false;
        QFile filler(path() + "/" + kFiller + "/zeros");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, '\0');
        while (filler.write(page) == page.size()) {
        }
        return filler.size() >= room && filler.resize(filler.size() - room);
    }
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }

  private:
    static constexpr const char *kFiller = ".filler";
    QTemporaryDir dir_;
    bool ok_ = false;
    QString why_;
};
