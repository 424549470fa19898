// wsc-sample-rom OUT [--size-code N] [--save-code N]
// Writes a synthetic ROM image with a valid header (see sample_rom.h).
#include "sample_rom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Takes decimal, 0x hex or octal. The limit of 0xFF keeps the casts to uint8_t in main() lossless.
bool parse_code(const char *text, long &out)
{
    char *end = nullptr;
    out = std::strtol(text, &end, 0);
    return *text && *end == '\0' && out >= 0 && out <= 0xFF;
}

} // namespace

int main(int argc, char **argv)
{
    const char *out = nullptr;
    long size_code = sample_rom::kDefaultSizeCode;
    long save_code = sample_rom::kDefaultSaveCode;
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
        // An option without a value fails this test and, since it begins with '-', ends in the
        // error branch. So does a second output name.
        if (std::strcmp(argv[i], "--size-code") == 0 && i + 1 < argc)
            ok = parse_code(argv[++i], size_code);
        else if (std::strcmp(argv[i], "--save-code") == 0 && i + 1 < argc)
            ok = parse_code(argv[++i], save_code);
        else if (!out && argv[i][0] != '-')
            out = argv[i];
        else
            ok = false;
    }
    // Bad arguments and an unknown size code both end as an empty image, so one check covers them:
    // size code 10 passes parse_code() but generates nothing.
    const std::vector<uint8_t> rom =
        ok && out ? sample_rom::generate(uint8_t(size_code), uint8_t(save_code))
                  : std::vector<uint8_t>();
    if (rom.empty()) {
        std::fprintf(stderr, "usage: %s OUT [--size-code 0-9] [--save-code N]\n", argv[0]);
        return 2;
    }
    FILE *f = std::fopen(out, "wb");
    // The fclose result counts too, because buffered data may only reach the disk then and a full
    // disk would otherwise go unnoticed.
    if (!f || std::fwrite(rom.data(), 1, rom.size(), f) != rom.size() || std::fclose(f) != 0) {
        std::perror(out);
        return 1;
    }
    return 0;
}
