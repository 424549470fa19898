// wsc-sample-rom OUT [--size-code N] [--save-code N] [--banks N]
// Writes a synthetic ROM image with a valid header (see sample_rom.h); with
// --banks, an image of N banks of 64 KB whatever its size code says.
#include "sample_rom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool parse_number(const char *text, long most, long &out)
{
    char *end = nullptr;
    out = std::strtol(text, &end, 0);
    return *text && *end == '\0' && out >= 0 && out <= most;
}

} // namespace

int main(int argc, char **argv)
{
    const char *out = nullptr;
    long size_code = sample_rom::kDefaultSizeCode;
    long save_code = sample_rom::kDefaultSaveCode;
    long banks = 0; // 0: the size code's
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
        if (std::strcmp(argv[i], "--size-code") == 0 && i + 1 < argc)
            ok = parse_number(argv[++i], 0xFF, size_code);
        else if (std::strcmp(argv[i], "--save-code") == 0 && i + 1 < argc)
            ok = parse_number(argv[++i], 0xFF, save_code);
        else if (std::strcmp(argv[i], "--banks") == 0 && i + 1 < argc)
            ok = parse_number(argv[++i], 256, banks) && banks > 0;
        else if (!out && argv[i][0] != '-')
            out = argv[i];
        else
            ok = false;
    }
    std::vector<uint8_t> rom;
    if (ok && out)
        rom = banks ? sample_rom::generate_banks(uint32_t(banks), uint8_t(size_code),
                                                 uint8_t(save_code))
                    : sample_rom::generate(uint8_t(size_code), uint8_t(save_code));
    if (rom.empty()) {
        std::fprintf(stderr, "usage: %s OUT [--size-code 0-9] [--save-code N] [--banks 1-256]\n",
                     argv[0]);
        return 2;
    }
    FILE *f = std::fopen(out, "wb");
    if (!f || std::fwrite(rom.data(), 1, rom.size(), f) != rom.size() || std::fclose(f) != 0) {
        std::perror(out);
        return 1;
    }
    return 0;
}
