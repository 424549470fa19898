#include "maintenance/UpFWThread.h"

#include "device/channel.h"
#include "maintenance/bootloader_commands.h"
#include "maintenance/firmware_data.h"
#include "operations/run_texts.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kIdentificationSize = 16;
// The version number is the decimal text from byte 12 of the block.
constexpr int kVersionAt = 12;
constexpr int kNewestVersion = 301;
// Accepted readers: any FW3xx firmware of this board, or the bootloader.
constexpr char kFirmwarePrefix[] = "WSC_PCB02_FW3";
constexpr char kBootloaderPrefix[] = "BOOT_WSC300";

constexpr int kKeySize = 8;
constexpr uint8_t kRebootIntoBootloader = 1;
constexpr uint8_t kRebootIntoFirmware = 0;
constexpr int kRestartSeconds = 5;
constexpr int kRestartStepMs = 1000;
constexpr int kErasePauseMs = 100;
constexpr int kSuccessProgress = 100;

QString identification_text(const uint8_t *block)
{
    const char *text = reinterpret_cast<const char *>(block);
    return QString::fromLatin1(text, static_cast<int>(strnlen(text, kIdentificationSize)));
}

// Read like strtol: white space, a sign, then digits; no digits gives 0.
// The text ends with the block even when it has no zero byte.
int version_number(const uint8_t *block)
{
    char text[kIdentificationSize - kVersionAt + 1] = {};
    std::memcpy(text, block + kVersionAt, kIdentificationSize - kVersionAt);
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

bool starts_with(const uint8_t *block, const char *prefix)
{
    return std::memcmp(block, prefix, std::strlen(prefix)) == 0;
}

// The image as this reader takes it: byte k XOR key byte k mod 8.
std::vector<uint8_t> keyed_image(const uint8_t (&key)[kKeySize])
{
    std::vector<uint8_t> image(firmware_image, firmware_image + firmware::kImageSize);
    for (int k = 0; k < firmware::kImageSize; ++k)
        image[static_cast<size_t>(k)] ^= key[k % kKeySize];
    return image;
}

uint32_t bank_address(int bank)
{
    return firmware::kBankAddress + uint32_t(bank) * firmware::kBlockSize;
}

} // namespace

void UpFWThread::start_update(UpdateAnswerFn ask)
{
    ask_ = std::move(ask);
    start(QThread::NormalPriority);
}

void UpFWThread::run()
{
    ReaderSession &s = session();
    emit show(tr("Start Update firmware."));
    if (!find_maintenance_reader(s)) {
        if (s.met_reader_in_use())
            return fail(Reason::ReaderInUse, RunTexts::in_use());
        if (!s.lock_problem().empty())
            return fail(Reason::ReaderLock, RunTexts::cannot_lock(s.lock_problem()));
        return fail(Reason::NoReader, tr("Can not found device Driver."), RunTexts::plug_in_hint());
    }
    const uint8_t *id = s.identification();
    outcome_.reader = identification_text(id);
    emit show(tr("Device: ") + identification_text(id));
    if (version_number(id) >= kNewestVersion)
        return succeed(tr("Device not need update firmware."));
    if (!starts_with(id, kFirmwarePrefix) && !starts_with(id, kBootloaderPrefix))
        return fail(Reason::Unsupported, tr("Device not support."));

    uint8_t key[kKeySize] = {};
    if (!bl_read_device_key(s, key, kKeySize))
        return fail(Reason::UpdateFailed, tr("Can not read device key."));
    // Every block is read, so the reader is asked the same whatever it holds.
    bool bootloader_supported = true;
    for (int i = 0; i < firmware::kBootloaderBlocks; ++i) {
        const uint32_t address = firmware::kBootloaderAddress + uint32_t(i) * firmware::kBlockSize;
        if (bl_read_checksum(s, address) != bootloader_checksums[i])
            bootloader_supported = false;
    }
    if (!bootloader_supported)
        return fail(Reason::Unsupported, tr("Bootloader not support"));
    // The last moment at which stopping leaves the reader as it was.
    if (ask_ && !ask_(UpdateQuestion{outcome_.reader, kNewestVersion}))
        return fail(Reason::Cancelled, RunTexts::cancelled_by_user(),
                    tr("The reader's firmware was not changed."));

    emit show(tr("Try reboot to bootloader please wait...."));
    note_unfinished(QStringLiteral("update"), QString());
    restart_reader(kRebootIntoBootloader);
    emit show(tr("System reboot, please wait 5 s...."));
    for (int n = kRestartSeconds - 1; n >= 0; --n) {
        wait_ms(s.clock(), kRestartStepMs);
        emit show(tr("System reboot....") + QString::number(n) + tr("s"));
    }
    // The reader comes back where it was; other drives that came and went
    // meanwhile are not taken for it. When it is not back, the init below
    // fails.
    find_same_reader(s);

    emit show(tr("Start update firmware."));
    if (bl_init(s) == 0)
        return fail(Reason::UpdateFailed, tr("Update init error."));
    const std::vector<uint8_t> image = keyed_image(key);

    emit show(tr("Updating..."));
    // Bank 0 goes first and is written last: until the end, the reader
    // cannot take a half-written firmware for a whole one.
    bl_erase_page(s, bank_address(0));
    wait_ms(s.clock(), kErasePauseMs);
    int progress = 1;
    for (int bank = firmware::kBanks - 1; bank >= 0; --bank, ++progress) {
        const uint32_t address = bank_address(bank);
        if (bl_read_checksum(s, address) != bank_checksums[bank]) {
            bl_erase_page(s, address);
            wait_ms(s.clock(), kErasePauseMs);
            bl_write_block(s, address, image.data() + bank * firmware::kBlockSize,
                           firmware::kBlockSize);
            if (bl_read_checksum(s, address) != bank_checksums[bank])
                return fail(Reason::UpdateFailed,
                            tr("Error Write Firmware: ") + QString::number(bank),
                            tr("Upgrade firmware failed!"));
            emit show(tr("Update success for bank: ") + QString::number(bank));
        }
        emit set_progress(progress, firmware::kBanks);
    }

    restart_reader(kRebootIntoFirmware);
    succeed(tr("Update firmware successful."), kSuccessProgress);
}

bool UpFWThread::reader_restarting() const
{
    return setup().clock->now_us() < restart_ends_us_;
}

void UpFWThread::restart_reader(uint8_t flags)
{
    ReaderSession &s = session();
    restart_ends_us_ = s.clock().now_us() + int64_t(kRestartSeconds) * kRestartStepMs * 1000;
    bl_reboot(s, flags);
    bl_finish(s);
}
