#include "channel.h"

#include "reader_watch.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Files in the root of the reader's drive.
constexpr const char *kCommandFile = "CMD.CMD";
constexpr const char *kReplyFile = "H-DRIVER.DMP";
constexpr const char *kWindowFile = "DUMP.ROM";

// The identification block: 16 bytes of text in the reply file.
constexpr int kIdentificationOffset = 0x8000;
constexpr int kIdentificationSize = 16;
constexpr int kPrefixLength = 3;

// Reads under this size go through the shared reply buffer; the maintenance
// side reads twice as much around them.
constexpr int kShortRead = 1024;
constexpr int kMaintenanceShortRead = 2 * kShortRead;

constexpr int kLabelSize = 100;

// Opens (`open`), seeks, reads once and closes; a reader's file under the
// reader time limit (`watched`). Bytes read; 0 when nothing could be read
// (in time).
template <class Open> int read_once(Open open, void *buffer, int count, int offset, bool watched)
{
    if (watched && !reader_watch::begin())
        return 0;
    int64_t n = -1;
    if (std::unique_ptr<HostFile> file = open()) {
        n = file->seek(static_cast<uint32_t>(offset)) ? file->read(buffer, count) : -1;
        file->close();
    }
    const bool in_time = !watched || reader_watch::end();
    return in_time && n > 0 ? static_cast<int>(n) : 0;
}

// A side's reader: its drive letter and the volume that letter named when
// the side's discovery found it. Every file of the side goes to that volume
// until the next discovery, even if drive letters move meanwhile; a volume
// of a host no longer installed is none.
struct Reader {
    char letter;
    std::shared_ptr<HostVolume> volume;
    uint64_t host = host_generation();

    Reader(char l, std::shared_ptr<HostVolume> v) : letter(l), volume(std::move(v)) {}
    HostVolume *resolved() const { return host == host_generation() ? volume.get() : nullptr; }
};

// Application side: the reader (root "E:") and the shared reply buffer.
Reader application{'A', nullptr};
uint8_t shared_reply[kShortRead];

// Maintenance side: the reader and identification found last.
Reader maintenance_reader{'D', nullptr};
uint8_t maintenance_identification[kIdentificationSize];

// Whether `path` is "X:\NAME" on the side's reader.
bool on_reader(const Reader &reader, const std::string &path)
{
    return reader.resolved() && path.size() > 3 && path[0] == reader.letter && path[1] == ':' &&
           path[2] == '\\';
}

// A file on the side's reader is opened on its volume; any other path on the
// host as it stands.
std::unique_ptr<HostFile> open_uncached_on(const Reader &reader, const std::string &path)
{
    return on_reader(reader, path) ? reader.resolved()->open_uncached(path.substr(3))
                                   : host().open_uncached(path);
}

// Frames the sectors and writes them to CMD.CMD on `reader` in one write.
int send_sectors_to(const Reader &reader, uint8_t *sectors, int length)
{
    if (length < 0 || length % kSectorSize != 0 || (length > 0 && !sectors))
        return 0;
    stamp_sectors(sectors, length / kSectorSize);
    HostVolume *const volume = reader.resolved();
    if (!volume || !reader_watch::begin())
        return 0;
    int64_t written = -1;
    bool closed = false;
    if (auto file = volume->create_file(kCommandFile)) {
        written = file->write(sectors, length);
        closed = file->close();
    }
    return reader_watch::end() && written > 0 && closed ? static_cast<int>(written) : 0;
}

// One uncached read of `file` on `reader`, as read_file_unbuffered.
int read_reader_file(const Reader &reader, const char *file, void *buffer, int count, int offset)
{
    HostVolume *const volume = reader.resolved();
    if (!volume || !buffer || count < 0 || offset < 0)
        return 0;
    return read_once([&] { return volume->open_uncached(file); }, buffer, count, offset, true);
}

// The application side's read rule: 1024 bytes or more straight into the
// destination; less through a 1024-byte read into the shared reply buffer.
// A failed read hands over zeros, never an earlier reply.
int read_application_file(const char *file, int offset, void *dest, int count)
{
    if (!dest || count < 0)
        return 0;
    if (count >= kShortRead) {
        const int n = read_reader_file(application, file, dest, count, offset);
        if (n < count)
            std::memset(static_cast<uint8_t *>(dest) + n, 0, static_cast<size_t>(count - n));
        return n;
    }
    std::memset(shared_reply, 0, sizeof shared_reply);
    const int n = read_reader_file(application, file, shared_reply, kShortRead, offset);
    std::memcpy(dest, shared_reply, static_cast<size_t>(count));
    return n;
}

} // namespace

// ---- application side -------------------------------------------------

bool find_reader(const char *prefix)
{
    if (!prefix)
        return false;
    reader_watch::reset();
    const uint32_t present = host().logical_drives();
    application = Reader{'A', nullptr};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!(present & (1u << (letter - 'A'))))
            continue;
        application = Reader{letter, nullptr};
        if (!host().is_removable(letter))
            continue;
        char label[kLabelSize] = {};
        host().volume_label(letter, label, kLabelSize);
        if (std::strncmp(label, prefix, kPrefixLength) != 0)
            continue;
        // A drive whose identification cannot be read is no reader: the
        // cleared buffer then fails the compare below.
        std::memset(shared_reply, 0, sizeof shared_reply);
        application.volume = host().open_volume(letter);
        read_reader_file(application, kReplyFile, shared_reply, kShortRead, kIdentificationOffset);
        shared_reply[kIdentificationSize] = '\0';
        std::printf("FW:%s\n", reinterpret_cast<const char *>(shared_reply));
        std::fflush(stdout);
        if (std::strncmp(reinterpret_cast<const char *>(shared_reply), prefix, kPrefixLength) == 0)
            return true;
    }
    return false;
}

int send_command_sectors(uint8_t *sectors, int length)
{
    return send_sectors_to(application, sectors, length);
}

int read_reply(int offset, void *dest, int count)
{
    return read_application_file(kReplyFile, offset, dest, count);
}

int read_window(int address, void *dest, int count)
{
    return read_application_file(kWindowFile, address, dest, count);
}

uint8_t *reply_buffer()
{
    return shared_reply;
}

// ---- maintenance side -------------------------------------------------

namespace maintenance {

bool find_maintenance_reader()
{
    reader_watch::reset();
    const uint32_t present = host().logical_drives();
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (!(present & (1u << (letter - 'A'))))
            continue;
        maintenance_reader = Reader{letter, nullptr};
        if (!host().is_removable(letter))
            continue;
        maintenance_reader.volume = host().open_volume(letter);
        const std::string reply_path = std::string(1, letter) + ":\\" + kReplyFile;
        if (read_maintenance_reply(reply_path.c_str(), maintenance_identification,
                                   kIdentificationSize, kIdentificationOffset) == 0)
            continue;
        return true;
    }
    return false;
}

bool find_same_reader()
{
    if (!maintenance_reader.resolved())
        return false;
    auto volume = host().find_again(maintenance_reader.volume, maintenance_reader.letter);
    if (!volume)
        return false;
    maintenance_reader.volume = std::move(volume);
    return true;
}

int send_command_sectors(uint8_t *sectors, int length)
{
    return send_sectors_to(maintenance_reader, sectors, length);
}

const uint8_t *identification()
{
    return maintenance_identification;
}

char drive_letter()
{
    return maintenance_reader.letter;
}

} // namespace maintenance

int read_maintenance_reply(const char *path, void *dest, int count, int offset)
{
    if (!path || !dest || count < 0 || offset < 0 || !reader_watch::begin())
        return 0;
    auto file = open_uncached_on(maintenance_reader, path);
    if (!file) {
        reader_watch::end();
        return 0;
    }
    int result = 0;
    if (file->seek(static_cast<uint32_t>(offset - offset % kShortRead))) {
        if (count >= kShortRead) {
            const int64_t n = file->read(dest, count);
            result = n > 0 ? static_cast<int>(n) : 0;
        } else {
            // Only bytes that were really read are handed over.
            uint8_t window[kMaintenanceShortRead] = {};
            const int64_t n = file->read(window, sizeof window);
            const int start = offset % kShortRead;
            if (n >= start + count && count > 0) {
                std::memcpy(dest, window + start, static_cast<size_t>(count));
                result = count;
            }
        }
    }
    file->close();
    return reader_watch::end() ? result : 0;
}

// ---- status -----------------------------------------------------------

bool read_identification(char letter, std::string *identification)
{
    const std::string path = std::string(1, letter) + ":\\" + kReplyFile;
    char block[kShortRead] = {};
    if (read_file_unbuffered(path.c_str(), block, kShortRead, kIdentificationOffset) <
        kIdentificationSize)
        return false;
    identification->assign(block, strnlen(block, kIdentificationSize));
    return true;
}

// ---- host file helpers ------------------------------------------------

int read_file_unbuffered(const char *path, void *buffer, int count, int offset)
{
    if (!path || !buffer || count < 0 || offset < 0)
        return 0;
    // Always the host as it stands: a status line or an output check asks
    // about the drive a letter names now, not about the last run's reader.
    return read_once([&] { return host().open_uncached(path); }, buffer, count, offset, false);
}

bool on_reader_drive(const char *path)
{
    if (!path)
        return false;
    const std::string name(path);
    const size_t separator = name.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? "" : name.substr(0, separator + 1);
    uint8_t identification[kShortRead];
    return read_file_unbuffered((folder + kReplyFile).c_str(), identification, kShortRead,
                                kIdentificationOffset) > 0;
}
