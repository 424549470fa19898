// The DATs of a session: every DAT in the `dat` folder of the user's data
// folder, read at start, and any the user adds while the program runs.
// Nothing is remembered between runs: the folder is the one place to keep
// DATs for good.
#pragma once

#include "checks/dat_match.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class DatLibrary {
    Q_DECLARE_TR_FUNCTIONS(DatLibrary)
  public:
    // The `dat` folder of the user's data folder.
    static QString default_folder();

    // Makes `folder` when it is missing and loads every file in it whose
    // name ends in .dat or .xml, in name order. The console lines: one per
    // refused file (with its line), nothing for the loaded ones.
    QStringList load_folder(const QString &folder);
    // Loads one more DAT; its console line (loaded or refused).
    QString add_file(const QString &path);

    const checks::DatSet &set() const { return dats; }
    const QString &folder() const { return dat_folder; }

  private:
    bool load(const QString &path, QString &refusal);

    checks::DatSet dats;
    QString dat_folder;
};
