// wsc-firmware-tool image IDENTIFICATION OUT   writes the firmware image
// wsc-firmware-tool checksums IDENTIFICATION   prints the 4 bootloader block
//                                              checksums and the 20 bank
//                                              checksums of that image
// The program's carried image and checksum tables are generated with this,
// from the virtual reader's own rule (reader_firmware.h).
#include "reader_firmware.h"

#include <cstdio>
#include <cstring>

namespace fw = reader_firmware;

namespace {

void print_table(const char *name, const std::vector<uint8_t> &data, int blocks)
{
    std::printf("%s:", name);
    for (int i = 0; i < blocks; ++i)
        std::printf(" 0x%04X", fw::block_checksum(data.data() + i * fw::kBlockSize));
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "image") == 0) {
        const std::vector<uint8_t> image = fw::build_image(argv[2]);
        FILE *f = std::fopen(argv[3], "wb");
        if (!f || std::fwrite(image.data(), 1, image.size(), f) != image.size() ||
            std::fclose(f) != 0) {
            std::perror(argv[3]);
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "checksums") == 0) {
        print_table("bootloader", fw::bootloader(), fw::kBootloaderBlocks);
        print_table("banks", fw::build_image(argv[2]), fw::kFirmwareBanks);
        return 0;
    }
    std::fprintf(stderr, "usage: %s image IDENTIFICATION OUT | checksums IDENTIFICATION\n",
                 argv[0]);
    return 2;
}
