// A record of the runs that did not finish. FLASH, Write RAM and Update note
// themselves in the `unfinished` folder of the user's data folder before
// their first write, and remove the note at any end the program sees (a
// success, a failure, a cancel). A note that outlives its program (killed,
// or the machine lost power) is left behind: the next start of the window
// or of the command line tells it once, and removes it. A note that cannot
// be written or read never stops anything.
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class HeldFile;

struct UnfinishedRun {
    QString operation; // "flash", "write-ram" or "update"
    QDateTime started;
    QString reader; // its drive and identification, "E: WSC_PCB02_FW301"
    QString file;   // the image or save written
    QString backup; // Write RAM: the copy of the save memory made first
};

class UnfinishedRuns {
    Q_DECLARE_TR_FUNCTIONS(UnfinishedRuns)
  public:
    // The `unfinished` folder of the user's data folder.
    static QString folder();

    // A note of a run going on, held while it lives: destroying it removes
    // it. Null when it cannot be written.
    using Note = std::unique_ptr<HeldFile>;
    static Note note(const UnfinishedRun &run, const QString &in = folder());

    // The notes in `in` that no running program holds, oldest first; each
    // is removed as it is taken, so it is told once.
    static std::vector<UnfinishedRun> take_left_behind(const QString &in = folder());

    // What a note left behind tells, e.g. "The last FLASH did not finish
    // (started 2024-05-01 14:03, image game.ws): the cartridge is likely
    // partly programmed. FLASH it again."
    static QString words(const UnfinishedRun &run);
};
