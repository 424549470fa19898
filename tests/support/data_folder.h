// The user's data folder of a test's own (XDG_DATA_HOME points there while
// it lives), and a DAT in its `dat` folder that knows one image: what the
// window and the command line read at start.
#pragma once

#include "checks/hashes.h"
#include "support/dat_writer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <vector>

struct TestDataFolder {
    QTemporaryDir home;
    TestDataFolder() { qputenv("XDG_DATA_HOME", home.path().toLocal8Bit()); }
    ~TestDataFolder() { qunsetenv("XDG_DATA_HOME"); }
    TestDataFolder(const TestDataFolder &) = delete;
    TestDataFolder &operator=(const TestDataFolder &) = delete;

    // The folder `name` of the data folder.
    QString path(const char *name) const
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(QLatin1String(name));
    }
    // dat/homebrew.dat, whose one entry is the game `game` with the ROM
    // `rom` holding `image`.
    bool add_dat(const std::string &game, const std::string &rom,
                 const std::vector<uint8_t> &image) const
    {
        const checks::Digests d = checks::hash_buffer(
            std::string_view(reinterpret_cast<const char *>(image.data()), image.size()));
        QDir().mkpath(path("dat"));
        QFile file(path("dat") + "/homebrew.dat");
        const QByteArray text = QByteArray::fromStdString(
            write_dat(DatForm::Clrmamepro, "Homebrew", "1",
                      {{game, rom, d.size, d.crc32, "", checks::to_hex(d.sha1), ""}}));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
};
