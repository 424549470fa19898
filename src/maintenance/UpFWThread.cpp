#include "UpFWThread.h"

#include "bootloader_commands.h"
#include "channel.h"
#include "clock.h"
#include "firmware_data.h"
#include "reader_watch.h"

#include <cstdlib>
#include <cstring>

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

// XOR with the key, byte k with key byte k mod 8; applying it twice gives
// the stored image back.
void key_image(const uint8_t (&key)[kKeySize])
{
    for (int k = 0; k < firmware::kImageSize; ++k)
        firmware_image[k] ^= key[k % kKeySize];
}

uint32_t bank_address(int bank)
{
    return firmware::kBankAddress + uint32_t(bank) * firmware::kBlockSize;
}

} // namespace

void UpFWThread::canceled()
{
    cancel_requested = true;
}

void UpFWThread::run()
{
    emit show(tr("Start Update firmware."));
    if (!maintenance::find_maintenance_reader())
        return fail(tr("Can not found device Driver."));
    const uint8_t *id = maintenance::identification();
    emit show(tr("Device: ") + identification_text(id));
    if (version_number(id) >= kNewestVersion)
        return no_update();
    if (!starts_with(id, kFirmwarePrefix) && !starts_with(id, kBootloaderPrefix))
        return fail(tr("Device not support."));

    uint8_t key[kKeySize] = {};
    if (!bl_read_device_key(key, kKeySize))
        return fail(tr("Can not read device key."));
    // Every block is read, so the reader is asked the same whatever it holds.
    bool bootloader_supported = true;
    for (int i = 0; i < firmware::kBootloaderBlocks; ++i) {
        const uint32_t address = firmware::kBootloaderAddress + uint32_t(i) * firmware::kBlockSize;
        if (bl_read_checksum(address) != bootloader_checksums[i])
            bootloader_supported = false;
    }
    if (!bootloader_supported)
        return fail(tr("Bootloader not support"));

    emit show(tr("Try reboot to bootloader please wait...."));
    bl_reboot(kRebootIntoBootloader);
    bl_finish();
    emit show(tr("System reboot, please wait 5 s...."));
    for (int n = kRestartSeconds - 1; n >= 0; --n) {
        wait_ms(kRestartStepMs);
        emit show(tr("System reboot....") + QString::number(n) + tr("s"));
    }
    // The reader comes back where it was; other drives that came and went
    // meanwhile are not taken for it. When it is not back, the init below
    // fails.
    maintenance::find_same_reader();

    emit show(tr("Start update firmware."));
    if (bl_init() == 0)
        return fail(tr("Update init error."));
    key_image(key);

    emit show(tr("Updating..."));
    // Bank 0 goes first and is written last: until the end, the reader
    // cannot take a half-written firmware for a whole one.
    bl_erase_page(bank_address(0));
    wait_ms(kErasePauseMs);
    int progress = 1;
    for (int bank = firmware::kBanks - 1; bank >= 0; --bank, ++progress) {
        const uint32_t address = bank_address(bank);
        if (bl_read_checksum(address) != bank_checksums[bank]) {
            bl_erase_page(address);
            wait_ms(kErasePauseMs);
            bl_write_block(address, firmware_image + bank * firmware::kBlockSize,
                           firmware::kBlockSize);
            if (bl_read_checksum(address) != bank_checksums[bank]) {
                key_image(key);
                return write_failure(bank);
            }
            emit show(tr("Update success for bank: ") + QString::number(bank));
        }
        emit set_progress(progress, firmware::kBanks);
    }

    bl_reboot(kRebootIntoFirmware);
    bl_finish();
    key_image(key);
    succeed();
}

void UpFWThread::fail(const QString &message)
{
    // Whatever went wrong after that, a reader past its time limit is the cause.
    const QString text = reader_not_answering() ? tr("The reader does not answer") : message;
    if (!text.isEmpty())
        emit show(text);
    emit set_progress(1, 1);
    emit error(0);
}

void UpFWThread::no_update()
{
    emit show(tr("Device not need update firmware."));
    emit set_progress(1, 1);
    emit error(1);
}

void UpFWThread::write_failure(int bank)
{
    emit show(tr("Error Write Firmware: ") + QString::number(bank));
    emit show(tr("Upgrade firmware failed!"));
    emit set_progress(1, 1);
    emit error(0);
}

void UpFWThread::succeed()
{
    emit show(tr("Update firmware successful."));
    emit set_progress(kSuccessProgress, kSuccessProgress);
    emit error(1);
}
