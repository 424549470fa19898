// wsc-virtual-reader mounted over FUSE on a fresh folder, for runs through
// the native Linux host layer, as the real program sees a reader. The
// process first gets mounts of its own, so the mount is the only reader the
// host layer sees.
#pragma once

#include "support/private_mounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <sys/mount.h>
#include <unistd.h>

class MountedReader {
  public:
    // `program` is the wsc-virtual-reader executable, `options` its options
    // after the mount point; the mount point and the folder beside it lie in
    // `folder` (the temporary folder unless given).
    MountedReader(const QString &program, const QStringList &options,
                  const QString &folder = QDir::tempPath())
        : base_(folder + "/mounted-reader-XXXXXX")
    {
        const std::string isolation = enter_private_mounts();
        if (!isolation.empty()) {
            error_ = QString::fromStdString(isolation);
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            error_ = "/dev/fuse is not available";
            return;
        }
        if (!base_.isValid()) {
            error_ = "no temporary folder";
            return;
        }
        QDir().mkpath(mount_point());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, QStringList{mount_point()} + options);
        // Wait for the mount to appear, or the program to give up.
        for (int i = 0; i < 500 && process_.state() != QProcess::NotRunning; ++i) {
            if (mounted()) {
                ok_ = true;
                return;
            }
            QThread::msleep(20);
        }
        error_ = "wsc-virtual-reader did not mount";
    }
    ~MountedReader()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        if (QProcess::execute("fusermount3", {"-u", mount_point()}) != 0)
            umount2(mount_point().toLocal8Bit().constData(), MNT_DETACH);
        process_.waitForFinished();
    }

    bool ok() const { return ok_; }
    // The reader's process, for a test that ends it from another thread.
    qint64 pid() const { return process_.processId(); }
    // Ends wsc-virtual-reader at once, as a pulled plug: calls held by it fail.
    void kill()
    {
        process_.kill();
        process_.waitForFinished();
        umount2(mount_point().toLocal8Bit().constData(), MNT_DETACH);
    }
    // Why the reader is not mounted.
    QByteArray error() const { return error_.toLocal8Bit(); }
    // A folder beside the mount for the user's files.
    QString file_path(const QString &name) const { return base_.filePath(name); }
    QString mount_point() const { return base_.filePath("mnt"); }

  private:
    bool mounted() const
    {
        QFile info("/proc/self/mountinfo");
        return info.open(QIODevice::ReadOnly) &&
               info.readAll().contains((" " + mount_point() + " ").toLocal8Bit());
    }

    QTemporaryDir base_;
    QProcess process_;
    bool ok_ = false;
    QString error_;
};
