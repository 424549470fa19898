// A file that tells whether the program that wrote it is still running: it
// is held (locked) by its writer for as long as the writer keeps it, and the
// system lets it go when the writer ends, however it ends. A file found
// unheld was left behind. One implementation per system: held_file.cpp
// (flock), held_file_windows.cpp (a handle that shares no deletion).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class HeldFile {
  public:
    // Writes `content` to the new file `path`, held from before it appears
    // under that name; null when it cannot be made.
    static std::unique_ptr<HeldFile> create(const QString &path, const QByteArray &content);
    // Removes the file and lets it go.
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // The content of `path` when no running program holds it, and removes
    // it, so that one taker alone gets it; nothing while it is held (its
    // writer still runs) or when it is gone.
    static std::optional<QByteArray> take_left_behind(const QString &path);

  private:
    HeldFile(QString path, intptr_t handle) : path_(std::move(path)), handle_(handle) {}
    QString path_;
    intptr_t handle_;
};
