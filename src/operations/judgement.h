// What an outcome means, judged once for both front ends: the window words
// the judgement in its summary, the command line takes its exit code and
// JSON result from it.
#pragma once

#include "operations/outcome.h"

enum class Verdict {
    Success,    // the run did all its work and nothing contradicts its data
    Suspect,    // it did all its work, but its data is in doubt (the doubt says why)
    NotWritten, // its data is good and kept, but a file asked for beside it
                // (a report, the cartridge-sized copy) could not be written
    Failure,    // it did not do its work (the reason says why)
    Cancelled,  // the user stopped it
};

struct Judgement {
    Verdict verdict = Verdict::Failure;
    Doubt doubt = Doubt::None; // Suspect: why
};

Judgement judge(const Outcome &outcome);
