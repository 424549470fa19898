// A virtual reader plugged in as drive E: of the in-process host, on virtual
// time shared with the operations' clock; setup() hands both to the
// operations under test. Also answers questions about the reader's command
// trace, and restarts the reader the way a host would without going through
// the program's code.
#pragma once

#include "device/reader_session.h"
#include "support/reader_volume.h"
#include "support/virtual_clock.h"
#include "support/virtual_clock_time.h"
#include "support/virtual_host.h"
#include "virtual-reader/reader_sector.h"
#include "virtual-reader/virtual_reader.h"

#include <memory>
#include <vector>

struct ReaderRig {
    VirtualClock clock;
    VirtualHost host;
    std::shared_ptr<VirtualReader> reader;
    std::shared_ptr<ReaderVolume> volume;

    explicit ReaderRig(ReaderOptions options = {})
        : reader(std::make_shared<VirtualReader>(std::move(options),
                                                 std::make_shared<VirtualClockTime>(clock))),
          volume(std::make_shared<ReaderVolume>(reader))
    {
        host.add_drive('E', true, "WSC", volume);
    }
    ReaderRig(const ReaderRig &) = delete;
    ReaderRig &operator=(const ReaderRig &) = delete;

    // How the operations under test reach the rig's drives, on its clock.
    ReaderSetup setup()
    {
        ReaderSetup s;
        s.host = &host;
        s.clock = &clock;
        return s;
    }

    // Application commands with `opcode` the reader received, in order.
    std::vector<TraceEntry> commands(uint8_t opcode) const
    {
        std::vector<TraceEntry> found;
        for (const TraceEntry &e : reader->trace())
            if (e.klass == reader_sector::kClassApplication && e.opcode == opcode)
                found.push_back(e);
        return found;
    }
    // Values written to an I/O register, in order.
    std::vector<uint32_t> io_writes(uint32_t reg) const
    {
        constexpr uint8_t kIoWrite = 0x09;
        std::vector<uint32_t> values;
        for (const TraceEntry &e : commands(kIoWrite))
            if (e.address == reg)
                values.push_back(e.value);
        return values;
    }

    // Restarts the reader into its bootloader, as a host would ask it to.
    void restart_into_bootloader()
    {
        send_boot(0x07, 0x00000100);
        send_boot(0xFF, 0);
    }

  private:
    void send_boot(uint8_t opcode, uint32_t address)
    {
        std::vector<uint8_t> s(reader_sector::kSize, 0);
        s[reader_sector::kClass] = reader_sector::kClassBootloader;
        s[reader_sector::kOpcode] = opcode;
        for (int i = 0; i < 4; ++i)
            s[reader_sector::kAddress + i] = uint8_t(address >> (8 * i));
        reader_sector::frame(s.data());
        reader->command_file_closed(s);
    }
};
