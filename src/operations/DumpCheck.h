// Checks a dump or a save read as its blocks arrive, on a thread of its own
// (digests, header and checksum, repetition, DAT verdict), then words the
// findings for the console and writes the report beside the image. Also
// checks an image file the user picks, without a reader.
#pragma once

#include "checks/dat_match.h"
#include "checks/image_scan.h"
#include "checks/report.h"
#include "checks/scan_thread.h"
#include "operations/outcome.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <vector>

class QThread;

// What the panel hands a worker for the checks; read only while it runs.
struct CheckOptions {
    const checks::DatSet *dats = nullptr; // DATs loaded this session
    // While this thread runs, it fills `dats` (DatFolderLoad): they are read
    // only after its end.
    QThread *dats_loading = nullptr;
    QString dat_folder;          // where DATs are looked for at start
    bool write_report = true;    // the report files beside the image
    bool read_rom_twice = false; // dumps read each block twice (see RomRereads)
    // The command line's words for the size to dump ("--size 64M") in
    // place of the window's ROM SIZE choice.
    bool size_option_words = false;
};

class DumpCheck {
    Q_DECLARE_TR_FUNCTIONS(DumpCheck)
  public:
    enum class Kind { Rom, Save };

    DumpCheck(Kind kind, const CheckOptions &options);

    // The next piece of the image, in order.
    void add(const uint8_t *data, size_t size) { scanner.add(data, size); }

    // After the image is complete and closed at `file`: the console lines,
    // with the findings, the files written and those that could not be put
    // in `outcome` (whose reader names the reader in the report). A ROM
    // that repeats a smaller image its checksum or header agrees with, or a
    // DAT lists, gets a cartridge-sized copy beside it; the report files
    // follow when enabled, each on the disk whole or named as not written.
    QStringList finish(const QString &file, Outcome &outcome, qint64 duration_ms,
                       const std::vector<checks::ReportSetting> &settings);

    // Checks an image file: the console lines (nothing is written). What
    // it found goes to `found` when given (its scan and DAT verdict).
    static QStringList check_file(const QString &file, const CheckOptions &options,
                                  checks::Report *found = nullptr);

    // The decoded header, every byte of the footer worded as after a dump;
    // Info shows it too, with the stored checksum that only a whole dump can
    // compare.
    static QStringList header_lines(const checks::RomHeader &h);
    static QString stored_checksum_line(const checks::RomHeader &h);

    // Where the report files of an image go.
    static QString report_path(const QString &image, const char *suffix);
    // The report files of `image` (text and JSON), each on the disk whole;
    // those that could not be written go to `failed` (and an earlier file
    // of that name is removed). The files written.
    static QStringList write_reports(const checks::Report &report, const QString &image,
                                     QStringList *failed);
    // The cartridge-sized copy of an image that repeats a `size`-byte one.
    static QString trimmed_path(const QString &image, uint64_t size);

  private:
    Kind kind;
    CheckOptions options;
    checks::ScanThread scanner;

    // The DATs, complete: waits for a loading that is still going on.
    static const checks::DatSet *loaded_dats(const CheckOptions &options);

    QStringList lines(const checks::ScanResult &scan, const checks::DatVerdict &verdict,
                      const QString &trimmed) const;
    // The stored checksum against the sums it was compared with: which one
    // matched, or each computed one.
    static QStringList checksum_lines(const checks::ScanResult &scan);
    static QString save_text(const checks::RomHeader &h);
    static QString mapper_text(const checks::RomHeader &h);
    static QString copy_head(const QString &image, uint64_t size);
};
