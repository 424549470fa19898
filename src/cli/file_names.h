// File names exactly as the shell gave them. On Linux a name is a string of
// bytes, and Qt reads arguments and names files through the locale's codec,
// UTF-8, which turns bytes that are not UTF-8 into U+FFFD: such a name
// would be read or written as another name. One implementation per system:
// file_names.cpp (a codec that keeps such bytes), file_names_windows.cpp
// (names come as UTF-16 and go back so: nothing to do).
#pragma once

// Makes the locale's codec, when it is UTF-8, keep every byte that is not
// UTF-8 as the code point U+DC00 + byte (a lone low surrogate, which UTF-8
// text never holds) and give that byte back when the text goes to the
// system: arguments, file names and the console lines that name them. Call
// it before the arguments are read.
void keep_names_as_given();
