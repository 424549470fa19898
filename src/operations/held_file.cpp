#include "operations/held_file.h"

#include "operations/disk_sync.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole of `content`, on the disk before the file takes its name.
bool write_all(int fd, const QByteArray &content)
{
    QFile file;
    return file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
           file.write(content) == content.size() && file.flush() && sync_to_disk(file);
}

} // namespace

std::unique_ptr<HeldFile> HeldFile::create(const QString &path, const QByteArray &content)
{
    // Written and held under a name of its own first, so that a taker never
    // finds it unheld or half written under its real name.
    const QByteArray name = QFile::encodeName(path);
    const QByteArray part = name + ".part";
    const int fd =
        ::open(part.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !write_all(fd, content) ||
        ::rename(part.constData(), name.constData()) != 0) {
        ::unlink(part.constData());
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<HeldFile>(new HeldFile(path, fd));
}

HeldFile::~HeldFile()
{
    ::unlink(QFile::encodeName(path_).constData());
    ::close(int(handle_));
}

std::optional<QByteArray> HeldFile::take_left_behind(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> content;
    struct stat held, now;
    // Still the file of that name once it is ours: another taker may have
    // removed it meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::stat(name.constData(), &now) == 0 && now.st_ino == held.st_ino &&
        now.st_dev == held.st_dev) {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly))
            content = file.readAll();
        ::unlink(name.constData());
    }
    ::close(fd);
    return content;
}
