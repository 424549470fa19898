// The user's own files as the operations read and write them.
//
// An output (dump, save read, save backup, report) is written to a
// temporary file beside the chosen name and takes that name only once all
// of it is on the disk: a failed or cancelled run, or a disk that fills up,
// leaves an existing file exactly as it was and discards the partial data.
// An input is read whole into memory before the reader is touched, so a
// file that changes or goes away later cannot be half-written into a
// cartridge.
#pragma once

#include "device/host.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <filesystem>

// The user's data folder, where the program keeps what it writes on its own
// (save backups, the DAT folder, the notes of unfinished runs): on Linux
// ~/.local/share/deroruv, on Windows %APPDATA%\deroruv.
QString user_data_folder();

// Why a chosen output cannot be used.
enum class OutputProblem {
    None,
    NotRegularFile, // an existing FIFO, device or folder
    OnReaderDrive,  // the drive of a reader, whose files it takes as commands
};

// `path` as the host layer and the plain C++ libraries take it: UTF-8 on
// Windows (whose layers open it by its UTF-16 name), the file system's own
// bytes elsewhere.
QByteArray host_path(const QString &path);
std::filesystem::path native_path(const QString &path);

// Looks at `path` without opening it (an existing FIFO would block); the
// reader drives are those of `host`.
OutputProblem check_output_path(Host &host, const QString &path);

class StagedOutput {
  public:
    explicit StagedOutput(const QString &path);
    // Creates the temporary file beside the chosen name; `extra` may ask for
    // QIODevice::Text (the system's line ends).
    bool open(QIODevice::OpenMode extra = QIODevice::NotOpen);
    bool write(const void *data, qint64 count);
    // Writes everything out, makes sure it is on the disk and puts the file
    // in place of the chosen name; false when any write, the flush, the sync
    // or the rename failed (the chosen name is then untouched and the
    // temporary file removed).
    bool commit();
    // Removes the temporary file; the chosen name is untouched.
    void discard();

  private:
    QSaveFile file_;
};

// Writes `data` to `path` as a staged output and reads the file back: true
// only when `path` then holds exactly `data`. On false an earlier file is
// left as it was, or, if it was already replaced by a file that reads back
// differently, that file is removed. `extra` as for StagedOutput::open.
bool write_whole_file(const QString &path, const QByteArray &data,
                      QIODevice::OpenMode extra = QIODevice::NotOpen);

// The folders of the user's data folder that the program writes on its own:
// copies of a save before Write RAM writes it, and of a cartridge's flash
// chip before FLASH erases it.
inline constexpr const char *kSaveBackups = "save-backups";
inline constexpr const char *kRomBackups = "rom-backups";
// The folder `name` of the user's data folder (on Linux
// ~/.local/share/deroruv/NAME).
QString data_folder(const char *name);
// A new file name in the data folder's `folder`, named after the time:
// "PREFIX-YYYYMMDD-HHMMSS-mmm.SUFFIX".
QString backup_file_name(const char *folder, const QString &prefix, const QString &suffix);

enum class InputResult {
    Read,
    Unreadable, // missing, not a regular file, or a read error
    TooLarge,   // more than the limit
};

// Reads all of `path` into `data` when it holds at most `limit` bytes.
InputResult read_input_file(const QString &path, qint64 limit, QByteArray *data);
