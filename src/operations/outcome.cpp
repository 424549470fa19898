#include "outcome.h"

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
