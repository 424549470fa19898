#include "ReadROMThread.h"

#include "cartridge_commands.h"
#include "cartridge_map.h"
#include "channel.h"
#include "clock.h"

#include <vector>

using namespace cartridge;

void ReadROMThread::run()
{
    begin_run();
    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;

    std::vector<uint8_t> buffer(kBlockSize);
    emit log(tr("Start dumping,please wait"));
    Stopwatch watch;
    watch.start();

    OutputFile out = create_output_file(file_name.toLocal8Bit().constData());
    if (!out)
        return fail(tr("Can not create file."));

    const int blocks = rom_size / kBlockSize;
    for (int i = 0; i < blocks; ++i) {
        // A window read shorter than the bank means the reader stopped
        // answering; its bytes must not end up in the image.
        if (write_io(kRomBankRegister, rom_bank(blocks, i)) == 0 ||
            read_window(kRomWindow, buffer.data(), kBlockSize) < kBlockSize)
            return fail(tr("Device no response."));
        if (write_output_file(out, buffer.data(), kBlockSize) != kBlockSize)
            return fail(tr("Can not write file."));
        if (!block_done((i + 1) * kBlockSize, rom_size)) {
            close_output_file(out);
            return fail();
        }
    }
    if (close_output_file(out) != 0)
        return fail(tr("Can not write file."));

    emit log(tr("Dump finished, time : ") + QString::number(watch.elapsed_ms() / 1000) + tr("S"));
    succeed();
}
