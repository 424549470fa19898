#include "operations/held_file.h"

#include <QDir>

#include <windows.h>

namespace {

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Marks an open file to go when its last handle closes.
void delete_on_close(HANDLE h)
{
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
}

} // namespace

std::unique_ptr<HeldFile> HeldFile::create(const QString &path, const QByteArray &content)
{
    // Shared for reading only: a taker asks to delete it as well, which
    // fails while this handle is open, that is while the writer runs (the
    // system closes it when the writer ends). It is held from its creation
    // on, so no taker ever finds it unheld or half written.
    const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD written = 0;
    if (!WriteFile(h, content.constData(), DWORD(content.size()), &written, nullptr) ||
        written != DWORD(content.size()) || !FlushFileBuffers(h)) {
        delete_on_close(h);
        CloseHandle(h);
        return nullptr;
    }
    return std::unique_ptr<HeldFile>(new HeldFile(path, intptr_t(h)));
}

HeldFile::~HeldFile()
{
    const HANDLE h = HANDLE(handle_);
    delete_on_close(h);
    CloseHandle(h);
}

std::optional<QByteArray> HeldFile::take_left_behind(const QString &path)
{
    // Asking to delete it fails while its writer runs (its handle shares no
    // deletion), and while another taker has it open (its handle does not
    // either): one taker alone gets it.
    const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    QByteArray content;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0)
        content.append(chunk, int(got));
    delete_on_close(h);
    CloseHandle(h);
    return content;
}
