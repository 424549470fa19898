// The command line's side of the image checks: its --dat files, the digests
// of its input files, and the pass or fail of a check for the exit code. The
// checks themselves and their wording are the operations' (DumpCheck).
#pragma once

#include "dat_match.h"
#include "image_scan.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class Session;

// Loads every --dat file. False, with a note naming the file and line, when
// one cannot be read or parsed.
bool load_dats(Session &s, const QStringList &paths, checks::DatSet *dats);

// Scans `path` block by block. False when it cannot be read.
bool scan_file(const QString &path, bool rom, checks::ScanResult *scan);

// The four digests as the JSON object names them.
QJsonObject digests_json(const checks::Digests &d);

// Whether an image passes its check: the known-good image of a DAT entry
// when DATs were given, and a header checksum that does not contradict it.
bool image_passes(const checks::ScanResult &scan, const checks::DatSet &dats);

// The check report that a dump or save read wrote beside `image` (JSON);
// empty when there is none.
QJsonObject written_report(const QString &image);
