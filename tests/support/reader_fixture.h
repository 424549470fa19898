// A virtual host with one reader drive (E:, removable, label "WSC...") whose
// reply file carries the normal firmware's identification block, and a
// session that both discoveries resolved to it.
#pragma once

#include "device/channel.h"
#include "support/recording_volume.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

constexpr int kIdentificationOffset = 0x8000;

// Sessions on `host` and the steady clock; discovery's lines go to `log`.
inline ReaderSetup setup_for(VirtualHost &host, LogSink log = {})
{
    ReaderSetup setup;
    setup.host = &host;
    setup.clock = &monotonic_clock();
    setup.log = std::move(log);
    return setup;
}

// A reply file: zeros, with `identification` at 0x8000 (none for nullptr).
inline std::vector<uint8_t> reply_file(const char *identification)
{
    std::vector<uint8_t> file(kIdentificationOffset + 2048, 0);
    if (identification)
        std::memcpy(&file[kIdentificationOffset], identification, std::strlen(identification));
    return file;
}

// A drive of a test's virtual host.
struct DriveSpec {
    char letter;
    bool removable;
    const char *label;
    const char *identification; // nullptr: no reply file
};

// Adds `drives` to `vhost`, each a recording volume whose reply file carries
// its identification; the volumes by letter.
inline std::map<char, std::shared_ptr<RecordingVolume>>
add_drives(VirtualHost &vhost, const std::vector<DriveSpec> &drives)
{
    std::map<char, std::shared_ptr<RecordingVolume>> volumes;
    for (const DriveSpec &d : drives) {
        auto volume = std::make_shared<RecordingVolume>();
        if (d.identification)
            volume->put("H-DRIVER.DMP", reply_file(d.identification));
        volumes[d.letter] = volume;
        vhost.add_drive(d.letter, d.removable, d.label, volume);
    }
    return volumes;
}

// The `index`-th sector of a command file.
inline std::vector<uint8_t> sector_of(const std::vector<uint8_t> &command, size_t index)
{
    return std::vector<uint8_t>(command.begin() + index * kSectorSize,
                                command.begin() + (index + 1) * kSectorSize);
}

inline uint32_t le32_at(const std::vector<uint8_t> &s, size_t at)
{
    return s[at] | s[at + 1] << 8 | s[at + 2] << 16 | static_cast<uint32_t>(s[at + 3]) << 24;
}

inline uint32_t le16_at(const std::vector<uint8_t> &s, size_t at)
{
    return s[at] | s[at + 1] << 8;
}

class ReaderTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        reader->put("H-DRIVER.DMP", reply_file("WSC_PCB02_FW301"));
        reader->put("DUMP.ROM", std::vector<uint8_t>(0x100000, 0));
        vhost.add_drive('E', true, "WSC CARD", reader);
        ASSERT_TRUE(find_reader(session, "WSC"));
        ASSERT_TRUE(find_maintenance_reader(session));
    }

    // Puts `bytes` at the start of the reply file, as the reader would.
    void put_reply(const std::vector<uint8_t> &bytes)
    {
        std::vector<uint8_t> file = reader->get("H-DRIVER.DMP");
        std::copy(bytes.begin(), bytes.end(), file.begin());
        reader->put("H-DRIVER.DMP", file);
    }

    std::shared_ptr<RecordingVolume> reader = std::make_shared<RecordingVolume>();
    VirtualHost vhost;
    ReaderSession session{setup_for(vhost)};
};
