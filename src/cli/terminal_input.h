// Lines typed on the terminal, for the questions the command line asks
// before it erases a cartridge or updates the reader. One implementation per
// system: terminal_input.cpp, terminal_input_windows.cpp.
#pragma once

#include <string>

// Standard input is a terminal (a console on Windows), where a user can
// answer.
bool input_is_terminal();

// Reads one line of standard input into `line`, without its line end;
// false at the end of the input or on an error. It waits for the user, so
// it is called on a thread of its own; it takes no lock that the program's
// end would wait for.
bool read_input_line(std::string *line);
