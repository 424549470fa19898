// The sub-commands: each prepares a worker as the panel's slot does, runs it
// and reports. Returns how the run ended.
#pragma once

#include "cli/exit_codes.h"

class Interrupts;
class Session;

Ending run_command(Session &session, Interrupts &interrupts);
