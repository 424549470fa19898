// The command line's side of the image checks: its DATs (the DAT folder and
// --dat files), the digests of its input files, and the doubt about an image
// file checked without a reader. The checks themselves and their wording are
// the operations' (DumpCheck).
#pragma once

#include "checks/image_scan.h"
#include "operations/outcome.h"

#include <QJsonObject>
#include <QString>

class DatLibrary;
class CommandRun;

// Loads the DATs of the window's DAT folder (unless --no-dat-folder), then
// every --dat file. A refused file of the folder is said and skipped, as
// the window does; a refused --dat file is said and ends the run (false).
bool load_dats(CommandRun &s, DatLibrary *library);

// Scans `path` block by block. False when it cannot be read.
bool scan_file(const QString &path, bool rom, checks::ScanResult *scan);

// The four digests as the JSON object names them.
QJsonObject digests_json(const checks::Digests &d);

// A ROM image file checked against `dats` as a dump is, as the outcome of a
// successful run of `size` bytes: what doubt_about judges.
Outcome file_check_outcome(const checks::ScanResult &scan, const checks::DatSet &dats,
                           int64_t size);
