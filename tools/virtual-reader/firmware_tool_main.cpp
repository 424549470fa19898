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

const char *const kUsage =
    "usage: wsc-firmware-tool COMMAND ...\n"
    "The virtual reader's firmware image and the checksums the program's\n"
    "Update compares before it writes anything.\n"
    "  image IDENTIFICATION OUT   write the firmware image whose identification\n"
    "                             (up to 15 characters, e.g. WSC_PCB02_FW301)\n"
    "                             is IDENTIFICATION to the file OUT\n"
    "  checksums IDENTIFICATION   print the 4 bootloader block checksums and the\n"
    "                             20 bank checksums of that image\n"
    "  -h, --help                 print this text\n";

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
    const bool asked =
        argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    std::fputs(kUsage, asked ? stdout : stderr);
    return asked ? 0 : 2;
}
