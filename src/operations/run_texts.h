// The texts that the runs, the window and the command line share, worded
// once and translated in a context of their own.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>

class RunTexts {
    Q_DECLARE_TR_FUNCTIONS(RunTexts)
  public:
    // A reader call held past the time limit ended the operation.
    static QString not_answering() { return tr("The reader does not answer"); }
    // An operation refused while such a call still holds the reader.
    static QString still_held()
    {
        return tr("An earlier call to the reader has not returned yet; unplug the reader and "
                  "plug it in again.");
    }
    // After "no reader found".
    static QString plug_in_hint()
    {
        return tr("Plug in the reader and wait for its drive to appear (see Troubleshooting in "
                  "the README).");
    }
    static QString in_use() { return tr("The reader is in use by another program."); }
    // The reader's lock cannot be taken for another reason than another
    // holder (`problem`, in the system's words): the run is refused.
    static QString cannot_lock(const std::string &problem)
    {
        return tr("The reader cannot be locked: %1").arg(QString::fromStdString(problem));
    }
    // The only reader found runs its bootloader, at drive `letter`.
    static QString in_bootloader(char letter)
    {
        return tr("The reader (drive %1:) runs its bootloader: a firmware update did not "
                  "finish. Press Update to restore its firmware.")
            .arg(QLatin1Char(letter));
    }
    static QString cancelled_by_user() { return tr("Cancelled by the user."); }
};
