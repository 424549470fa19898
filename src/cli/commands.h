// The sub-commands: each prepares a request as the panel's slot does, has
// the operation runner run it and reports. Returns how the run ended.
#pragma once

#include "cli/exit_codes.h"

class Interrupts;
class CommandRun;
struct Outcome;

Ending run_command(CommandRun &session, Interrupts &interrupts);

// The facts of `outcome` that every run reports in the JSON object (size,
// reason, doubt, files not written), and the command line's own advice
// after the run's lines.
void report_outcome(CommandRun &session, const Outcome &outcome);
