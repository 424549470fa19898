/*
 * Holds the installed host in an atomic pointer and falls back to native_host() while that pointer
 * is null.
 */
#include "host.h"

#include "native_host.h"

#include <atomic>

namespace {
std::atomic<Host *> installed{nullptr};
std::atomic<uint64_t> generation{0};
} // namespace

Host &host()
{
    Host *h = installed.load();
    return h ? *h : native_host();
}

void set_host(Host *h)
{
    installed.store(h);
    ++generation;
}

uint64_t host_generation()
{
    return generation.load();
}
