/*
 * Satisfies main's unconditional call with an empty body on Windows.
 */
#include "cli/file_names.h"

void keep_names_as_given() {}
