// Qt Linguist catalogues (.ts) as lists of messages, and the completeness
// rules a shipped catalogue must meet against the texts the program uses.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

struct TsMessage {
    QString context;
    QString source;
    QString translation;
    QString type; // "" when finished; "unfinished", "vanished" or "obsolete"
};

// Reads every message of a catalogue. False, with `error` set, when the file
// cannot be opened or is not well-formed.
bool read_catalogue(const QString &path, QVector<TsMessage> *messages, QString *error);

// Runs lupdate over `source_dir` into a temporary catalogue and reads it:
// the (context, source) pairs the program looks up.
bool extract_sources(const QString &lupdate, const QString &source_dir,
                     QVector<TsMessage> *messages, QString *error);

// One line per fault of `catalogue` against `extracted`: a used text that is
// missing or not finished (unfinished, vanished, obsolete, empty), a
// translation that drops a %n placeholder of its source, and an entry the
// program no longer uses. Empty when the catalogue is complete.
QStringList catalogue_problems(const QVector<TsMessage> &extracted,
                               const QVector<TsMessage> &catalogue);
