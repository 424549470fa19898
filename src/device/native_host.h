// The operating system's own layer of the host-call seam. Exactly one
// host_<system>.cpp defines it; CMakeLists.txt picks which.
#pragma once

#include "device/host.h"

Host &native_host();
