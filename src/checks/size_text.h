// A byte count as every text of the program writes it, exactly: "8 MB",
// "512 KB", "1536 KB", "100000 bytes".
#pragma once

#include <cstdint>
#include <string>

namespace checks {

std::string size_text(uint64_t bytes);

} // namespace checks
