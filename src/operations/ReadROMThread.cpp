#include "ReadROMThread.h"

#include "cartridge_commands.h"
#include "cartridge_map.h"
#include "channel.h"
#include "clock.h"
#include "transfer_buffer.h"

using namespace cartridge;

void ReadROMThread::run()
{
    if (!check_output(file_name))
        return;
    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;

    TransferBuffer buffer(kBlockSize);
    emit log(tr("Start dumping,please wait"));
    emit phase_started(Phase::Read);
    Stopwatch watch;
    watch.start();

    if (!open_output(file_name, tr("Can not create file.")))
        return;

    DumpCheck check(DumpCheck::Kind::Rom, check_options);
    const int blocks = rom_size / kBlockSize;
    for (int i = 0; i < blocks; ++i) {
        // A window read shorter than the bank means the reader stopped
        // answering; its bytes must not end up in the image.
        if (write_io(kRomBankRegister, rom_bank(blocks, i)) == 0 ||
            read_window(kRomWindow, buffer.data(), kBlockSize) < kBlockSize)
            return fail(tr("Device no response."));
        if (!write_output(buffer.data(), kBlockSize, tr("Can not write file.")))
            return;
        check.add(buffer.data(), kBlockSize);
        if (!block_done((i + 1) * kBlockSize, rom_size))
            return cancelled();
    }
    if (!finish_output(tr("Can not write file.")))
        return;

    const qint64 elapsed = watch.elapsed_ms();
    emit log(tr("Dump finished, time : ") + QString::number(elapsed / 1000) + tr("S"));
    const QString size = QString::number(rom_size / 0x20000) + QLatin1String(" Mb");
    for (const QString &line : check.finish(file_name, reader_identification, elapsed,
                                            {{"ROM SIZE", size.toStdString()}}))
        emit log(line);
    succeed();
}
