/*
 * Names a byte count in MB or KB only when it divides evenly, so nothing is rounded: 1572864
 * becomes "1536 KB", 1025 becomes "1025 bytes" and 0 becomes "0 bytes".
 */
#include "checks/size_text.h"

namespace checks {

std::string size_text(uint64_t bytes)
{
    constexpr uint64_t kKB = 1024;
    constexpr uint64_t kMB = 1024 * kKB;
    if (bytes >= kMB && bytes % kMB == 0)
        return std::to_string(bytes / kMB) + " MB";
    if (bytes >= kKB && bytes % kKB == 0)
        return std::to_string(bytes / kKB) + " KB";
    return std::to_string(bytes) + " bytes";
}

} // namespace checks
