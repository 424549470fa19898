// A record of what an UpFWThread run reported, in order.
#pragma once

#include "maintenance/UpFWThread.h"
#include "support/reader_rig.h"

#include <QStringList>

#include <memory>
#include <vector>

// One run's signals as "show <text>", "progress <ile>/<max>", "error <err>",
// each with the time of the run's clock at which it was emitted.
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
    Clock *const clock = worker.setup().clock;
    const auto note = [&r, clock](const QString &event) {
        r.events << event;
        r.at_us.push_back(clock->now_us());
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
