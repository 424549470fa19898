// wsc-virtual-reader mounted over FUSE on a fresh folder, for runs through
// the native Linux host layer, as the real program sees a reader.
#pragma once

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
    // after the mount point.
    MountedReader(const QString &program, const QStringList &options)
    {
        if (access("/dev/fuse", R_OK | W_OK) != 0 || !base_.isValid())
            return;
        QDir().mkpath(mountPoint());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, QStringList{mountPoint()} + options);
        // Wait for the mount to appear, or the program to give up.
        for (int i = 0; i < 500 && process_.state() != QProcess::NotRunning; ++i) {
            if (mounted()) {
                ok_ = true;
                return;
            }
            QThread::msleep(20);
        }
    }
    ~MountedReader()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        if (QProcess::execute("fusermount3", {"-u", mountPoint()}) != 0)
            umount2(mountPoint().toLocal8Bit().constData(), MNT_DETACH);
        process_.waitForFinished();
    }

    bool ok() const { return ok_; }
    // How many virtual readers are mounted on this machine.
    static int mounted_readers()
    {
        QFile info("/proc/self/mountinfo");
        return info.open(QIODevice::ReadOnly) ? info.readAll().count("fuse.wsc-virtual-reader") : 0;
    }
    // A folder beside the mount for the user's files.
    QString filePath(const QString &name) const { return base_.filePath(name); }

  private:
    QString mountPoint() const { return base_.filePath("mnt"); }
    bool mounted() const
    {
        QFile info("/proc/self/mountinfo");
        return info.open(QIODevice::ReadOnly) &&
               info.readAll().contains((" " + mountPoint() + " ").toLocal8Bit());
    }

    QTemporaryDir base_;
    QProcess process_;
    bool ok_ = false;
};
