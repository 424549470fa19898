// The virtual reader rig with a bootloader restart of its own, and a record
// of what an UpFWThread run reported, in order.
#pragma once

#include "UpFWThread.h"
#include "sector.h"
#include "virtual_reader_rig.h"

#include <QStringList>

#include <memory>
#include <vector>

class ReaderRig : public VirtualReaderRig {
  public:
    using VirtualReaderRig::VirtualReaderRig;

    // Restarts the reader into its bootloader, as a host would ask it to,
    // without the program's own command code.
    void restart_into_bootloader()
    {
        send_boot(0x07, 0x00000100);
        send_boot(0xFF, 0);
    }

  private:
    void send_boot(uint8_t opcode, uint32_t address)
    {
        std::vector<uint8_t> s(sector::kSize, 0);
        s[sector::kClass] = sector::kClassBootloader;
        s[sector::kOpcode] = opcode;
        for (int i = 0; i < 4; ++i)
            s[sector::kAddress + i] = uint8_t(address >> (8 * i));
        sector::frame(s.data());
        reader->command_file_closed(s);
    }
};

// One run's signals as "show <text>", "progress <ile>/<max>", "error <err>",
// each with the clock_source() time at which it was emitted.
struct RunRecord {
    QStringList events;
    std::vector<int64_t> at_us;

    QStringList lines() const
    {
        QStringList shown;
        for (const QString &e : events)
            if (e.startsWith(QLatin1String("show ")))
                shown << e.mid(5);
        return shown;
    }
    QStringList progress() const { return events.filter(QRegExp(QStringLiteral("^progress "))); }
};

// Starts `worker`, waits for its thread to end and returns what it emitted.
inline RunRecord run_update(UpFWThread &worker)
{
    RunRecord r;
    const auto note = [&r](const QString &event) {
        r.events << event;
        r.at_us.push_back(clock_source().now_us());
    };
    const QMetaObject::Connection c[] = {
        QObject::connect(&worker, &UpFWThread::show,
                         [note](const QString &t) { note("show " + t); }),
        QObject::connect(
            &worker, &UpFWThread::set_progress,
            [note](int ile, int max) { note(QStringLiteral("progress %1/%2").arg(ile).arg(max)); }),
        QObject::connect(&worker, &UpFWThread::error,
                         [note](int err) { note(QStringLiteral("error %1").arg(err)); }),
    };
    worker.start();
    worker.wait();
    for (const QMetaObject::Connection &connection : c)
        QObject::disconnect(connection);
    return r;
}
