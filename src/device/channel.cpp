#include "device/channel.h"

#include <cstring>
#include <string>

namespace {

// Files in the root of the reader's drive.
constexpr const char *kCommandFile = "CMD.CMD";
constexpr const char *kReplyFile = "H-DRIVER.DMP";
constexpr const char *kWindowFile = "DUMP.ROM";

// The identification block: 16 bytes of text in the reply file.
constexpr int kIdentificationOffset = 0x8000;
constexpr int kIdentificationSize = ReaderSession::kIdentificationSize;
constexpr int kPrefixLength = 3;

// Reads under this size go through the reply buffer; the maintenance side
// reads twice as much around them.
constexpr int kShortRead = ReaderSession::kReplyBufferSize;
constexpr int kMaintenanceShortRead = 2 * kShortRead;

constexpr int kLabelSize = 100;

// Opens (`open`), seeks, reads once and closes; a reader's file under the
// session's time limit (`watch`, when given). Bytes read; 0 when nothing
// could be read (in time).
template <class Open>
int read_once(Open open, void *buffer, int count, int offset, ReaderWatch *watch)
{
    if (watch && !watch->begin())
        return 0;
    int64_t n = -1;
    if (std::unique_ptr<HostFile> file = open()) {
        n = file->seek(static_cast<uint32_t>(offset)) ? file->read(buffer, count) : -1;
        file->close();
    }
    const bool in_time = !watch || watch->end();
    return in_time && n > 0 ? static_cast<int>(n) : 0;
}

std::string drive_path(char letter, const char *name)
{
    return std::string(1, letter) + ":\\" + name;
}

// Whether `path` is "X:\NAME" on the session's reader.
bool on_reader(const ReaderSession &s, const std::string &path)
{
    return s.volume() && path.size() > 3 && path[0] == s.letter() && path[1] == ':' &&
           path[2] == '\\';
}

// One uncached read of `file` on the session's reader.
int read_reader_file(ReaderSession &s, const char *file, void *buffer, int count, int offset)
{
    HostVolume *const volume = s.volume();
    if (!volume || !buffer || count < 0 || offset < 0)
        return 0;
    return read_once([&] { return volume->open_uncached(file); }, buffer, count, offset,
                     &s.watch());
}

// The application side's read rule: 1024 bytes or more straight into the
// destination; less through a 1024-byte read into the reply buffer. A
// failed read hands over zeros, never an earlier reply.
int read_application_file(ReaderSession &s, const char *file, int offset, void *dest, int count)
{
    if (!dest || count < 0)
        return 0;
    if (count >= kShortRead) {
        const int n = read_reader_file(s, file, dest, count, offset);
        if (n < count)
            std::memset(static_cast<uint8_t *>(dest) + n, 0, static_cast<size_t>(count - n));
        return n;
    }
    uint8_t *const reply = s.reply_buffer();
    std::memset(reply, 0, kShortRead);
    const int n = read_reader_file(s, file, reply, kShortRead, offset);
    std::memcpy(dest, reply, static_cast<size_t>(count));
    return n;
}

bool present(uint32_t drives, char letter)
{
    return drives & (1u << (letter - 'A'));
}

} // namespace

// ---- application side -------------------------------------------------

bool find_reader(ReaderSession &s, const char *prefix)
{
    s.let_go();
    s.forget_readers_in_use();
    if (!prefix)
        return false;
    s.watch().reset();
    Host &host = s.host();
    const uint32_t drives = host.logical_drives();
    uint8_t *const reply = s.reply_buffer();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!present(drives, letter) || !s.looks_at(letter) || !host.is_removable(letter))
            continue;
        char label[kLabelSize] = {};
        host.volume_label(letter, label, kLabelSize);
        if (std::strncmp(label, prefix, kPrefixLength) != 0)
            continue;
        // A drive whose identification cannot be read is no reader: the
        // cleared buffer then fails the compare below.
        std::memset(reply, 0, kShortRead);
        if (!s.take(letter, host.open_volume(letter)))
            continue;
        read_reader_file(s, kReplyFile, reply, kShortRead, kIdentificationOffset);
        reply[kIdentificationSize] = '\0';
        s.log(std::string("FW:") + reinterpret_cast<const char *>(reply));
        if (std::strncmp(reinterpret_cast<const char *>(reply), prefix, kPrefixLength) == 0)
            return true;
        s.let_go();
    }
    return false;
}

int send_command_sectors(ReaderSession &s, uint8_t *sectors, int length)
{
    if (length < 0 || length % kSectorSize != 0 || (length > 0 && !sectors))
        return 0;
    stamp_sectors(sectors, length / kSectorSize);
    HostVolume *const volume = s.volume();
    if (!volume || !s.watch().begin())
        return 0;
    int64_t written = -1;
    bool closed = false;
    if (auto file = volume->create_file(kCommandFile)) {
        written = file->write(sectors, length);
        closed = file->close();
    }
    return s.watch().end() && written > 0 && closed ? static_cast<int>(written) : 0;
}

int read_reply(ReaderSession &s, int offset, void *dest, int count)
{
    return read_application_file(s, kReplyFile, offset, dest, count);
}

int read_window(ReaderSession &s, int address, void *dest, int count)
{
    return read_application_file(s, kWindowFile, address, dest, count);
}

// ---- maintenance side -------------------------------------------------

bool find_maintenance_reader(ReaderSession &s)
{
    s.let_go();
    s.forget_readers_in_use();
    s.watch().reset();
    Host &host = s.host();
    const uint32_t drives = host.logical_drives();
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (!present(drives, letter) || !s.looks_at(letter) || !host.is_removable(letter))
            continue;
        if (!s.take(letter, host.open_volume(letter)))
            continue;
        if (read_maintenance_reply(s, drive_path(letter, kReplyFile).c_str(), s.identification(),
                                   kIdentificationSize, kIdentificationOffset) != 0)
            return true;
        s.let_go();
    }
    return false;
}

bool find_same_reader(ReaderSession &s)
{
    if (!s.volume())
        return false;
    const char letter = s.letter();
    return s.take(letter, s.host().find_again(s.shared_volume(), letter));
}

int read_maintenance_reply(ReaderSession &s, const char *path, void *dest, int count, int offset)
{
    if (!path || !dest || count < 0 || offset < 0 || !s.watch().begin())
        return 0;
    auto file = on_reader(s, path) ? s.volume()->open_uncached(std::string(path).substr(3))
                                   : s.host().open_uncached(path);
    if (!file) {
        s.watch().end();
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
    return s.watch().end() ? result : 0;
}

// ---- status -----------------------------------------------------------

bool read_identification(ReaderSession &s, std::string *identification)
{
    if (!s.volume() || !s.volume()->has_file(kReplyFile))
        return false;
    char block[kShortRead] = {};
    if (read_reader_file(s, kReplyFile, block, kShortRead, kIdentificationOffset) <
        kIdentificationSize)
        return false;
    identification->assign(block, strnlen(block, kIdentificationSize));
    return true;
}

// ---- host file helpers ------------------------------------------------

int read_file_unbuffered(Host &host, const char *path, void *buffer, int count, int offset)
{
    if (!path || !buffer || count < 0 || offset < 0)
        return 0;
    return read_once([&] { return host.open_uncached(path); }, buffer, count, offset, nullptr);
}

bool on_reader_drive(Host &host, const char *path)
{
    if (!path)
        return false;
    const std::string name(path);
    const size_t separator = name.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? "" : name.substr(0, separator + 1);
    uint8_t identification[kShortRead];
    return read_file_unbuffered(host, (folder + kReplyFile).c_str(), identification, kShortRead,
                                kIdentificationOffset) > 0;
}
