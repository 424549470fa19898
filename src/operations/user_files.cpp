#include "operations/user_files.h"

#include "device/channel.h"
#include "operations/disk_sync.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// More links in a row than this are a loop; QSaveFile gives up there too.
constexpr int kMostLinks = 128;

} // namespace

QByteArray host_path(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

std::filesystem::path native_path(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString user_data_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

OutputProblem check_output_path(Host &host, const QString &path)
{
    // The staged output is put in place of the file a link points to (a
    // link to the reader's CMD.CMD, say), even one that does not exist yet:
    // that file is the one to look at. QFileInfo only asks the file system
    // (stat); it never opens the file.
    QFileInfo info(path);
    for (int links = 0; info.isSymLink() && links < kMostLinks; ++links)
        info.setFile(info.symLinkTarget());
    if (info.exists() && !info.isFile())
        return OutputProblem::NotRegularFile;
    if (on_reader_drive(host, host_path(info.filePath()).constData()))
        return OutputProblem::OnReaderDrive;
    return OutputProblem::None;
}

StagedOutput::StagedOutput(const QString &path) : file_(path)
{
    // Writing straight into the chosen file would destroy it on a failure.
    file_.setDirectWriteFallback(false);
}

bool StagedOutput::open(QIODevice::OpenMode extra)
{
    return file_.open(QIODevice::WriteOnly | extra);
}

bool StagedOutput::write(const void *data, qint64 count)
{
    return file_.write(static_cast<const char *>(data), count) == count;
}

bool StagedOutput::commit()
{
    // QSaveFile::commit looks neither at the flush inside its close, where
    // the last buffered bytes (up to 16 KB: all of a small file) fail on a
    // full disk, nor at its sync to disk: both are checked here first.
    if (!file_.isOpen() || !file_.flush() || !sync_to_disk(file_)) {
        discard();
        return false;
    }
    return file_.commit();
}

void StagedOutput::discard()
{
    // QSaveFile removes its temporary file when it is closed uncommitted.
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();
    }
}

bool write_whole_file(const QString &path, const QByteArray &data, QIODevice::OpenMode extra)
{
    StagedOutput out(path);
    if (!out.open(extra) || !out.write(data.constData(), data.size()) || !out.commit())
        return false;
    QFile back(path);
    if (back.open(QIODevice::ReadOnly | extra) && back.readAll() == data &&
        back.error() == QFileDevice::NoError)
        return true;
    back.close();
    QFile::remove(path);
    return false;
}

QString data_folder(const char *name)
{
    return user_data_folder() + QLatin1Char('/') + QLatin1String(name);
}

QString backup_file_name(const char *folder, const QString &prefix, const QString &suffix)
{
    return data_folder(folder) + QLatin1Char('/') + prefix +
           QDateTime::currentDateTime().toString(QStringLiteral("'-'yyyyMMdd-HHmmss-zzz'.'")) +
           suffix;
}

InputResult read_input_file(const QString &path, qint64 limit, QByteArray *data)
{
    data->clear();
    // Only a regular file is opened: a FIFO would block the open.
    if (!QFileInfo(path).isFile())
        return InputResult::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return InputResult::Unreadable;
    *data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return InputResult::Unreadable;
    return data->size() > limit ? InputResult::TooLarge : InputResult::Read;
}
