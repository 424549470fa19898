#include "channel.h"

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

// Application side: the reader root ("E:") and the shared reply buffer.
char reader_root[3] = "A:";
uint8_t shared_reply[kShortRead];

// Maintenance side: the drive letter and identification found last.
char maintenance_letter = 'D';
uint8_t maintenance_identification[kIdentificationSize];

std::string application_path(const char *file)
{
    return std::string(reader_root) + "\\" + file;
}

std::string maintenance_path(const char *file)
{
    return std::string(1, maintenance_letter) + ":\\" + file;
}

// Frames the sectors and writes them to `path` in one write.
int send_sectors_to(const std::string &path, uint8_t *sectors, int length)
{
    if (length < 0 || length % kSectorSize != 0 || (length > 0 && !sectors))
        return 0;
    stamp_sectors(sectors, length / kSectorSize);
    auto file = host().create_file(path);
    if (!file)
        return 0;
    const int64_t written = file->write(sectors, length);
    const bool closed = file->close();
    return written > 0 && closed ? static_cast<int>(written) : 0;
}

// The application side's read rule: 1024 bytes or more straight into the
// destination; less through a 1024-byte read into the shared reply buffer.
// A failed read hands over zeros, never an earlier reply.
int read_application_file(const char *file, int offset, void *dest, int count)
{
    if (!dest || count < 0)
        return 0;
    const std::string path = application_path(file);
    if (count >= kShortRead) {
        const int n = read_file_unbuffered(path.c_str(), dest, count, offset);
        if (n < count)
            std::memset(static_cast<uint8_t *>(dest) + n, 0, static_cast<size_t>(count - n));
        return n;
    }
    std::memset(shared_reply, 0, sizeof shared_reply);
    const int n = read_file_unbuffered(path.c_str(), shared_reply, kShortRead, offset);
    std::memcpy(dest, shared_reply, static_cast<size_t>(count));
    return n;
}

} // namespace

// ---- application side -------------------------------------------------

bool find_reader(const char *prefix)
{
    if (!prefix)
        return false;
    const uint32_t present = host().logical_drives();
    std::strcpy(reader_root, "A:");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!(present & (1u << (letter - 'A'))))
            continue;
        reader_root[0] = letter;
        if (!host().is_removable(letter))
            continue;
        char label[kLabelSize] = {};
        host().volume_label(letter, label, kLabelSize);
        if (std::strncmp(label, prefix, kPrefixLength) != 0)
            continue;
        // A drive whose identification cannot be read is no reader: the
        // cleared buffer then fails the compare below.
        std::memset(shared_reply, 0, sizeof shared_reply);
        read_file_unbuffered(application_path(kReplyFile).c_str(), shared_reply, kShortRead,
                             kIdentificationOffset);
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
    return send_sectors_to(application_path(kCommandFile), sectors, length);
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
    const uint32_t present = host().logical_drives();
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (!(present & (1u << (letter - 'A'))))
            continue;
        maintenance_letter = letter;
        if (!host().is_removable(letter))
            continue;
        if (read_maintenance_reply(maintenance_path(kReplyFile).c_str(), maintenance_identification,
                                   kIdentificationSize, kIdentificationOffset) == 0)
            continue;
        return true;
    }
    return false;
}

int send_command_sectors(uint8_t *sectors, int length)
{
    return send_sectors_to(maintenance_path(kCommandFile), sectors, length);
}

const uint8_t *identification()
{
    return maintenance_identification;
}

char drive_letter()
{
    return maintenance_letter;
}

} // namespace maintenance

int read_maintenance_reply(const char *path, void *dest, int count, int offset)
{
    if (!path || !dest || count < 0 || offset < 0)
        return 0;
    auto file = host().open_uncached(path);
    if (!file)
        return 0;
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
    return result;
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
    auto file = host().open_uncached(path);
    if (!file)
        return 0;
    int64_t n = file->seek(static_cast<uint32_t>(offset)) ? file->read(buffer, count) : -1;
    file->close();
    return n > 0 ? static_cast<int>(n) : 0;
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
