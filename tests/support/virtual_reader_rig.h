// A virtual reader plugged in as drive E: of the in-process host, on virtual
// time shared with the operations' clock; installed for the rig's lifetime.
#pragma once

#include "clock.h"
#include "reader_volume.h"
#include "virtual_clock_time.h"
#include "virtual_host.h"
#include "virtual_reader.h"

#include <memory>

struct VirtualReaderRig {
    VirtualClock clock;
    VirtualHost host;
    std::shared_ptr<VirtualReader> reader;

    explicit VirtualReaderRig(ReaderOptions options = {})
        : reader(std::make_shared<VirtualReader>(std::move(options),
                                                 std::make_shared<VirtualClockTime>(clock)))
    {
        host.add_drive('E', true, "WSC", std::make_shared<ReaderVolume>(reader));
        set_host(&host);
        set_clock(&clock);
    }
    ~VirtualReaderRig()
    {
        set_host(nullptr);
        set_clock(nullptr);
    }
    VirtualReaderRig(const VirtualReaderRig &) = delete;
    VirtualReaderRig &operator=(const VirtualReaderRig &) = delete;
};
