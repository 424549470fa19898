// The report written beside a dump: plain text to read and paste, and the
// same content as JSON. Both are pure functions of a Report.
#pragma once

#include "checks/dat_match.h"
#include "checks/findings.h"
#include "checks/image_scan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace checks {

struct ReportSetting {
    std::string name, value; // "ROM SIZE", "4 Mb"
};

struct Report {
    bool rom = true;          // a ROM image (header section) or a save memory
    std::string program;      // "deroruv 1.0"
    std::string reader;       // the reader's identification, empty for a file check
    std::string date;         // ISO 8601, UTC
    std::string file;         // the image checked
    std::string trimmed_file; // the cartridge-sized copy, when one was written
    uint64_t duration_ms = 0; // 0 for a file check
    std::vector<ReportSetting> settings;
    ScanResult scan;
    DatVerdict verdict;
    std::string dat_folder;
    size_t dat_files = 0, dat_entries = 0;
};

std::string report_text(const Report &report);
std::string report_json(const Report &report);

} // namespace checks
