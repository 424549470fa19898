/*
 * Probes the removable drives for the reader's identification, picks one reader for the run and
 * provides a host that shows just that drive. choose_reader filters what list_readers finds, by
 * the user's wish and by readiness, and accepts exactly one result. The search goes through
 * host(), so it has to come before a narrowed host is installed, or other readers could not be
 * seen.
 */
#include "reader_choice.h"

#include "channel.h"
#include "exit_codes.h"
#include "native_host.h"

#ifdef __linux__
#include "host_linux.h"
#endif

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Where the reader keeps its identification block.
constexpr const char *kReplyFile = "H-DRIVER.DMP";
constexpr int kIdentificationOffset = 0x8000;
constexpr int kIdentificationSize = 16;
constexpr int kShortRead = 1024;
constexpr int kLabelSize = 100;
constexpr char kReaderPrefix[] = "WSC";

// Stays empty when the native host is not a LinuxHost or does not list the letter; names_drive and
// describe both allow for that.
QString mount_point_of(char letter)
{
#ifdef __linux__
    if (auto *linux_host = dynamic_cast<LinuxHost *>(&native_host()))
        for (const RemovableVolume &v : linux_host->volumes())
            if (v.letter == letter)
                return QString::fromStdString(v.mount_point);
#endif
    return QString();
}

bool read_identification(char letter, QString *text)
{
    // The path takes the drive letter form on every platform, for example "E:\H-DRIVER.DMP".
    const std::string path = std::string(1, letter) + ":\\" + kReplyFile;
    char block[kShortRead] = {};
    // Asks for 1024 bytes but needs only the first 16; a shorter read means the drive is not taken
    // for a reader. The text ends at the first zero byte within those 16.
    if (read_file_unbuffered(path.c_str(), block, kShortRead, kIdentificationOffset) <
        kIdentificationSize)
        return false;
    *text = QString::fromLatin1(block, int(qstrnlen(block, kIdentificationSize)));
    return true;
}

// "E", "e:", "E:\" and "E:/" all name drive E.
char letter_named(const QString &wanted)
{
    QString w = wanted.toUpper();
    // Slashes go before the colon, so "e:\" shrinks to "E:" and then to "E". A mount point such as
    // "/media/x" stays longer than one character and gives 0.
    while (w.endsWith(QLatin1Char('\\')) || w.endsWith(QLatin1Char('/')))
        w.chop(1);
    if (w.endsWith(QLatin1Char(':')))
        w.chop(1);
    return w.size() == 1 && w[0] >= QLatin1Char('A') && w[0] <= QLatin1Char('Z') ? w[0].toLatin1()
                                                                                 : 0;
}

bool names_drive(const QString &wanted, const ReaderDrive &drive)
{
    // A wish that is no letter gives 0, which matches no listed drive, and falls through to the
    // mount points.
    if (letter_named(wanted) == drive.letter)
        return true;
    if (drive.mount_point.isEmpty())
        return false;
    // The canonical form resolves symbolic links and trailing slashes, so different spellings of
    // one directory match. It is empty for a path that does not exist, and two empty results must
    // not count as equal.
    const QString a = QFileInfo(wanted).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(drive.mount_point).canonicalFilePath();
}

QString describe(const ReaderDrive &d)
{
    return QStringLiteral("%1:%2")
        .arg(QLatin1Char(d.letter))
        .arg(d.mount_point.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(d.mount_point));
}

} // namespace

std::vector<ReaderDrive> list_readers()
{
    std::vector<ReaderDrive> readers;
    Host &h = host();
    const uint32_t present = h.logical_drives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Bit 0 stands for A, so drive E is bit 4, mask 0x10.
        if (!(present & (1u << (letter - 'A'))) || !h.is_removable(letter))
            continue;
        ReaderDrive d;
        d.letter = letter;
        if (!read_identification(letter, &d.identification))
            continue;
        char label[kLabelSize] = {};
        // The result is not needed: if nothing is written, the zeroed buffer reads as an empty
        // label, and the drive is listed without being cartridge_ready.
        h.volume_label(letter, label, kLabelSize);
        d.label = QString::fromLocal8Bit(label);
        d.mount_point = mount_point_of(letter);
        d.cartridge_ready = d.label.startsWith(QLatin1String(kReaderPrefix)) &&
                            d.identification.startsWith(QLatin1String(kReaderPrefix));
        readers.push_back(d);
    }
    return readers;
}

int choose_reader(const QString &wanted, bool maintenance, ReaderDrive *chosen, QString *message)
{
    std::vector<ReaderDrive> suitable;
    for (const ReaderDrive &d : list_readers()) {
        if (!wanted.isEmpty() && !names_drive(wanted, d))
            continue;
        // A reader that was named but is not ready is dropped here like an absent one, so the user
        // gets the "No reader found at" message for it.
        if (maintenance || d.cartridge_ready)
            suitable.push_back(d);
    }
    if (suitable.empty()) {
        *message = wanted.isEmpty()
                       ? QStringLiteral("No reader found: no removable drive labelled WSC with "
                                        "the reader's files is attached.")
                       : QStringLiteral("No reader found at %1.").arg(wanted);
        return kExitNoReader;
    }
    // Naming a drive narrows the list before this point. Under maintenance, readers in either
    // state count, so one ready and one in its bootloader are already ambiguous.
    if (suitable.size() > 1) {
        QStringList names;
        for (const ReaderDrive &d : suitable)
            names << describe(d);
        *message = QStringLiteral("Several readers are attached (%1): choose one with --reader.")
                       .arg(names.join(QStringLiteral(", ")));
        return kExitUsage;
    }
    *chosen = suitable.front();
    return kExitSuccess;
}

uint32_t OneDriveHost::logical_drives()
{
    // Needs a letter from 'A' to 'Z', as list_readers yields; anything else would shift by a wrong
    // amount.
    return inner_.logical_drives() & (1u << (letter_ - 'A'));
}

bool OneDriveHost::is_removable(char letter)
{
    return letter == letter_ && inner_.is_removable(letter);
}

bool OneDriveHost::volume_label(char letter, char *label, int size)
{
    return letter == letter_ && inner_.volume_label(letter, label, size);
}

std::unique_ptr<HostFile> OneDriveHost::create_file(const std::string &path)
{
    // Files are named by path and not by letter, so the path goes on to the inner host unchanged.
    return inner_.create_file(path);
}

std::unique_ptr<HostFile> OneDriveHost::open_uncached(const std::string &path)
{
    return inner_.open_uncached(path);
}

std::shared_ptr<HostVolume> OneDriveHost::open_volume(char letter)
{
    return letter == letter_ ? inner_.open_volume(letter) : nullptr;
}

std::shared_ptr<HostVolume> OneDriveHost::find_again(const std::shared_ptr<HostVolume> &volume,
                                                     char letter)
{
    return inner_.find_again(volume, letter);
}
