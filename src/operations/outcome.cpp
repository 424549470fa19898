/*
 * Turns reasons and doubts into fixed keywords, and finds the one doubt to report about a
 * successful run. doubt_about asks its questions in a fixed order and returns at the first that
 * applies, so moving a test changes which doubt is shown. It reads the outcome and keeps nothing.
 */
#include "operations/outcome.h"

const char *reason_keyword(Reason reason)
{
    switch (reason) {
    case Reason::None:
        return "none";
    case Reason::Cancelled:
        return "cancelled";
    case Reason::NoReader:
        return "no-reader";
    case Reason::InBootloader:
        return "reader-in-bootloader";
    case Reason::ReaderInUse:
        return "reader-in-use";
    case Reason::ReaderLock:
        return "reader-lock";
    case Reason::NotAnswering:
        return "reader-not-answering";
    case Reason::NoResponse:
        return "no-response";
    case Reason::InitFailed:
        return "init-failed";
    case Reason::InputFile:
        return "input-file";
    case Reason::OutputFile:
        return "output-file";
    case Reason::Cartridge:
        return "cartridge";
    case Reason::Timeout:
        return "timeout";
    case Reason::VerifyFailed:
        return "verify-failed";
    case Reason::Unsupported:
        return "unsupported";
    case Reason::UpdateFailed:
        return "update-failed";
    }
    return "failure";
}

const char *doubt_keyword(Doubt doubt)
{
    switch (doubt) {
    case Doubt::None:
        return "none";
    case Doubt::Incomplete:
        return "incomplete";
    case Doubt::CloseToDatEntry:
        return "close-to-dat-entry";
    case Doubt::ChecksumMismatch:
        return "checksum-mismatch";
    case Doubt::PastSaveMemory:
        return "past-save-memory";
    case Doubt::BlankRom:
        return "blank-rom";
    }
    return "none";
}

Doubt doubt_about(const Outcome &outcome)
{
    if (!outcome.succeeded())
        return Doubt::None;
    // Comes before the null test below, because a save write carries no checks.
    if (outcome.wrote_past_memory)
        return Doubt::PastSaveMemory;
    if (!outcome.checks)
        return Doubt::None;
    const checks::Report &report = outcome.checks->report;
    // A verified image ends the search here: a wrong stored checksum no longer raises a doubt.
    if (report.verdict.kind == checks::DatVerdict::Verified)
        return Doubt::None;
    // A known-good image is never blank; anything else blank is no dump.
    if (report.rom && report.scan.blank)
        return Doubt::BlankRom;
    // A short dump whose checksum differs too is reported as Incomplete, since the checksum is
    // tested last.
    if (outcome.checks->size.incomplete)
        return Doubt::Incomplete;
    if (report.verdict.kind == checks::DatVerdict::Close)
        return Doubt::CloseToDatEntry;
    // Only a ROM with a footer has a stored checksum to compare with.
    if (report.rom && report.scan.has_footer &&
        report.scan.checksum == checks::ChecksumState::Mismatch)
        return Doubt::ChecksumMismatch;
    return Doubt::None;
}
