// The sub-commands: each prepares a worker as the panel's slot does, runs it
// and reports. Returns the run's exit code.
#pragma once

class Interrupts;
class Session;

int run_command(Session &session, Interrupts &interrupts);
