// Puts the calling process into a mount namespace of its own, so that a test
// or benchmark that mounts a virtual reader talks to that mount only.
//
// Other virtual readers (a demo, another suite running at the same time) are
// mounted on the same machine. The new namespace starts as a copy of the
// machine's mount table, so their mounts are detached from the copy; mounts
// made outside later do not propagate into it, and ours do not leak out.
// Call it from the main thread before any other thread starts and before the
// host layer first reads the mount table.
#pragma once

#include "device/host_linux.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>

// "" once the process has its own mounts, else why not (the caller fails).
inline std::string enter_private_mounts()
{
    static const std::string error = [] {
        const auto failed = [](const char *call) {
            return std::string(call) + " failed: " + std::strerror(errno) +
                   " (mounting a reader needs root or CAP_SYS_ADMIN)";
        };
        if (::unshare(CLONE_NEWNS) != 0)
            return failed("unshare(CLONE_NEWNS)");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failed("making / private");
        std::ifstream info("/proc/self/mountinfo");
        std::ostringstream text;
        text << info.rdbuf();
        const std::vector<MountEntry> mounts = parse_mountinfo(text.str());
        // Last mounted first, so that a nested mount goes before its parent.
        for (auto m = mounts.rbegin(); m != mounts.rend(); ++m)
            if (m->fstype == kVirtualReaderFsType &&
                ::umount2(m->mount_point.c_str(), MNT_DETACH) != 0)
                return "detaching the virtual reader at " + m->mount_point + ": " +
                       std::strerror(errno);
        return std::string();
    }();
    return error;
}
