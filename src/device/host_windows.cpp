// The Windows layer of the host-call seam: GetLogicalDrives, GetDriveTypeW,
// GetVolumeInformationW, CreateFileW, SetFilePointer, ReadFile, WriteFile and
// CloseHandle from kernel32, with GetFileAttributesW to look for a file
// without opening it and CreateFileW on a volume's root folder for its lock.
// Paths cross the seam as UTF-8 and reach Windows as UTF-16, so a folder
// named in any language (a user's, a temp folder) is reached whatever the
// code page.
#include "device/bounce_read.h"
#include "device/native_host.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A volume label is at most MAX_PATH characters and its NUL.
constexpr DWORD kLabelCapacity = MAX_PATH + 1;

std::string drive_root(char letter)
{
    return std::string(1, letter) + ":\\";
}

std::wstring wide(const std::string &utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), n);
    return text;
}

std::string utf8(const wchar_t *text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), n, nullptr, nullptr);
    bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

// ReadFile and WriteFile move at most a DWORD of bytes per call; the channel
// never asks for more than a few hundred kilobytes.
bool fits_dword(int64_t count)
{
    return count >= 0 && count <= static_cast<int64_t>(MAXDWORD);
}

class WindowsFile : public HostFile {
  public:
    WindowsFile(HANDLE handle, bool unbuffered) : handle_(handle), unbuffered_(unbuffered) {}
    ~WindowsFile() override { close(); }

    int64_t write(const void *data, int64_t count) override
    {
        if (handle_ == INVALID_HANDLE_VALUE || !fits_dword(count) || (count > 0 && !data))
            return -1;
        DWORD written = 0;
        if (!WriteFile(handle_, data, static_cast<DWORD>(count), &written, nullptr))
            return -1;
        position_ += written;
        return written;
    }

    bool seek(uint32_t offset) override
    {
        if (handle_ == INVALID_HANDLE_VALUE)
            return false;
        // Unbuffered reads move the file pointer themselves, to the aligned
        // start of their span.
        position_ = offset;
        return unbuffered_ || move_pointer(offset);
    }

    int64_t read(void *data, int64_t count) override
    {
        if (handle_ == INVALID_HANDLE_VALUE || !fits_dword(count) || (count > 0 && !data))
            return -1;
        int64_t n;
        if (unbuffered_) {
            n = bounce_read(
                position_, data, count, [this](uint64_t offset, void *buffer, int64_t length) {
                    return offset <= UINT32_MAX && move_pointer(static_cast<uint32_t>(offset))
                               ? read_at_pointer(buffer, length)
                               : -1;
                });
        } else {
            n = read_at_pointer(data, count);
        }
        if (n > 0)
            position_ += static_cast<uint64_t>(n);
        return n;
    }

    bool close() override
    {
        if (handle_ == INVALID_HANDLE_VALUE)
            return false;
        const bool ok = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    // With a high word given, the new position comes back in two halves; a
    // failure answers INVALID_SET_FILE_POINTER, which no aligned offset is.
    bool move_pointer(uint32_t offset)
    {
        LONG high = 0;
        const DWORD low = SetFilePointer(handle_, static_cast<LONG>(offset), &high, FILE_BEGIN);
        return low == offset && high == 0;
    }

    int64_t read_at_pointer(void *data, int64_t count)
    {
        DWORD got = 0;
        if (!ReadFile(handle_, data, static_cast<DWORD>(count), &got, nullptr))
            return -1;
        return got;
    }

    HANDLE handle_;
    bool unbuffered_;
    uint64_t position_ = 0;
};

std::unique_ptr<HostFile> create_windows_file(const std::string &path)
{
    const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<WindowsFile>(h, false);
}

std::unique_ptr<HostFile> open_windows_uncached(const std::string &path)
{
    const HANDLE h =
        CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<WindowsFile>(h, true);
}

// The system's words for `error`, as UTF-8.
std::string system_message(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string message;
    if (n > 0) {
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, text, int(n), nullptr, 0, nullptr, nullptr);
        message.resize(size_t(bytes > 0 ? bytes : 0));
        WideCharToMultiByte(CP_UTF8, 0, text, int(n), message.data(), bytes, nullptr, nullptr);
    }
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : message;
}

// A volume held through its own root folder, opened for adding files (what
// using the reader needs anyway: it creates CMD.CMD there) and shared for
// everything but that. Every other open of the root that adds files, this
// program's or another's, then fails with a sharing violation until the
// handle is closed, which Windows does when the holder ends, however it
// ends; opens that only read it (Explorer showing the drive) go on as
// before. No file is created for the lock: a lock file in a folder others
// can write to (the temporary folder) could be made by another user first,
// as a file that cannot be opened, and the reader would then be locked for
// no one or refused to everyone. The root of the volume is the one thing
// the reader's drive provides; nothing can stand in its place.
class RootFolderLock : public VolumeLock {
  public:
    explicit RootFolderLock(HANDLE h) : handle_(h) {}
    ~RootFolderLock() override { CloseHandle(handle_); }

  private:
    HANDLE handle_;
};

std::unique_ptr<VolumeLock> lock_volume(const std::string &root, std::string *problem)
{
    const HANDLE h =
        CreateFileW(wide(root).c_str(), FILE_ADD_FILE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        return std::make_unique<RootFolderLock>(h);
    const DWORD error = GetLastError();
    // Fails closed: only another holder's lock means "in use".
    if (error != ERROR_SHARING_VIOLATION)
        *problem = root + ": " + system_message(error);
    return nullptr;
}

// Windows keeps a volume's letter while it is present and gives it back
// when the same volume returns, so the letter names the volume.
class WindowsVolume : public HostVolume {
  public:
    explicit WindowsVolume(char letter) : root_(drive_root(letter)) {}
    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        return create_windows_file(root_ + name);
    }
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        return open_windows_uncached(root_ + name);
    }
    bool has_file(const std::string &name) override
    {
        const DWORD attributes = GetFileAttributesW(wide(root_ + name).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    std::unique_ptr<VolumeLock> try_lock(std::string *problem) override
    {
        return lock_volume(root_, problem);
    }

  private:
    std::string root_;
};

class WindowsHost : public Host {
  public:
    uint32_t logical_drives() override { return GetLogicalDrives(); }

    bool is_removable(char letter) override
    {
        return GetDriveTypeW(wide(drive_root(letter)).c_str()) == DRIVE_REMOVABLE;
    }

    bool volume_label(char letter, char *label, int size) override
    {
        if (!label || size <= 0)
            return false;
        // The call fails when the label does not fit the buffer it is given,
        // so ask with room for any label and cut afterwards.
        wchar_t full[kLabelCapacity] = {};
        if (!GetVolumeInformationW(wide(drive_root(letter)).c_str(), full, kLabelCapacity, nullptr,
                                   nullptr, nullptr, nullptr, 0))
            return false;
        const std::string text = utf8(full);
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(label, text.data(), n);
        label[n] = '\0';
        return true;
    }

    std::unique_ptr<HostFile> create_file(const std::string &path) override
    {
        return create_windows_file(path);
    }

    std::unique_ptr<HostFile> open_uncached(const std::string &path) override
    {
        return open_windows_uncached(path);
    }

    std::shared_ptr<HostVolume> open_volume(char letter) override
    {
        if (letter < 'A' || letter > 'Z' || !(GetLogicalDrives() & (1u << (letter - 'A'))))
            return nullptr;
        return std::make_shared<WindowsVolume>(letter);
    }

    std::shared_ptr<HostVolume> find_again(const std::shared_ptr<HostVolume> &,
                                           char letter) override
    {
        return open_volume(letter);
    }
};

} // namespace

Host &native_host()
{
    static WindowsHost windows_host;
    return windows_host;
}
