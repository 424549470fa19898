/*
 * Checks the digest code three ways: short strings hashed in one call against published vectors,
 * generated ROM images streamed in pieces against reference values, and a hasher read in
 * mid-stream. The streamed test feeds the same pieces to an ImageScanner and a ScanThread,
 * compares the two results with each other, then holds both against the reference. The references
 * belong to the exact bytes sample_rom::generate makes, so a change to the generator makes them
 * stale even when the hashing is right.
 */
#include "checks/hashes.h"
#include "checks/image_scan.h"
#include "checks/scan_thread.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

#include <string>

using namespace checks;

namespace {

// The digests are compared as strings, so letter case counts: crc32 is upper-case hex padded to
// eight digits, the other three are lower-case.
struct Vector {
    std::string input, crc32, md5, sha1, sha256;
};

// Published test vectors (RFC 1321, FIPS 180, the CRC-32 check value).
const Vector kVectors[] = {
    {"", "00000000", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "352441C2", "900150983cd24fb0d6963f7d28e17f72",
     "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"123456789", "CBF43926", "25f9e794323b453885f5181f1b624d0b",
     "f7c3bc1d808e04732adf679965ccc34ca7ae3441",
     "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225"},
};

class PublishedVectors : public testing::TestWithParam<Vector> {};

} // namespace

TEST_P(PublishedVectors, AllFourDigests)
{
    const Vector &v = GetParam();
    const Digests d = hash_buffer(v.input);
    EXPECT_EQ(crc_hex(d.crc32), v.crc32);
    EXPECT_EQ(to_hex(d.md5), v.md5);
    EXPECT_EQ(to_hex(d.sha1), v.sha1);
    EXPECT_EQ(to_hex(d.sha256), v.sha256);
    EXPECT_EQ(d.size, v.input.size());
}

INSTANTIATE_TEST_SUITE_P(Vectors, PublishedVectors, testing::ValuesIn(kVectors));

// Reference values from crc32/md5sum/sha1sum/sha256sum over the sample-ROM
// tool's images, fed in uneven pieces as a dump would, to the scanner and to
// the scanner on its own thread.
struct FileReference {
    uint8_t size_code, save_code;
    // How often the image is fed in a row into one scanner: size code 0 is 128 KB, so 4 gives a
    // single 512 KB stream.
    int repeat;
    uint32_t crc32;
    // nullptr where the row gives no MD5; the comparison is then skipped.
    const char *md5;
    const char *sha256;
};

class GeneratedFiles : public testing::TestWithParam<FileReference> {};

TEST_P(GeneratedFiles, StreamedDigestsMatchReferenceTools)
{
    const FileReference &ref = GetParam();
    const std::vector<uint8_t> rom = sample_rom::generate(ref.size_code, ref.save_code);
    ImageScanner scanner;
    ScanThread threaded;
    for (int r = 0; r < ref.repeat; ++r) {
        size_t at = 0, piece = 1;
        while (at < rom.size()) {
            // The last piece is cut to what is left, so nothing is read past the end of the image.
            // From piece = 1 the sizes run 1, 10, 37, 118, 361 and start over with the next
            // repeat.
            const size_t n = std::min(piece, rom.size() - at);
            scanner.add(rom.data() + at, n);
            threaded.add(rom.data() + at, n);
            at += n;
            piece = piece * 3 + 7; // crosses every internal boundary unevenly
        }
    }
    // Finished once, after the last repeat, so the digests cover all repeats joined together.
    const ScanResult direct = scanner.finish(), from_thread = threaded.finish();
    // The reference rows hold no value for these two fields, so the threaded scan is held against
    // the direct one.
    EXPECT_EQ(from_thread.real_size, direct.real_size);
    EXPECT_EQ(from_thread.computed_checksum, direct.computed_checksum);
    for (const ScanResult &result : {direct, from_thread}) {
        EXPECT_EQ(result.whole.size, rom.size() * size_t(ref.repeat));
        EXPECT_EQ(result.whole.crc32, ref.crc32);
        if (ref.md5) {
            EXPECT_EQ(to_hex(result.whole.md5), ref.md5);
        }
        EXPECT_EQ(to_hex(result.whole.sha256), ref.sha256);
    }
}

TEST(ScanThread, EndsWithPiecesStillWaiting)
{
    // A run that fails mid-dump drops its checks without waiting for them.
    const std::vector<uint8_t> block(0x10000, 0xA5);
    // finish is not called here: the destructor has to end the thread by itself at the closing
    // brace. Nothing is asserted, as returning from the test is the check; a destructor that
    // waited for ever would hang it.
    ScanThread threaded;
    for (size_t i = 0; i < 4 * ScanThread::kQueued; ++i)
        threaded.add(block.data(), block.size());
}

INSTANTIATE_TEST_SUITE_P(
    SampleRoms, GeneratedFiles,
    testing::Values(
        FileReference{2, 2, 1, 0x60417B24, "cc5c003df0fc0439592e1a5ab096b3bd",
                      "ef69eb9353a809a547c62a0170262074d6402a8e47d5ec14bdd32fe08a2fb6ef"},
        FileReference{0, 0, 1, 0xCDCF19A9, "77dcb3c5d5681ccb77f4590e7b7f5889",
                      "26f41a1dcace228579b261c064fade2ec1af4b144db26e87f5b96015cb0f4b85"},
        FileReference{0, 0, 4, 0x848FF959, nullptr,
                      "875afe90073da82b3668044db0d6793bb50c10a3e560757d1f8213e6adc0982f"}));

TEST(StreamHasher, PeekLeavesTheStreamGoingOn)
{
    StreamHasher hasher;
    hasher.update(reinterpret_cast<const uint8_t *>("ab"), 2);
    (void)hasher.peek();
    // The final digest is that of "abc", as in the vectors above. Had peek closed or reset the
    // running state, the "ab" fed before it would not be joined with this byte.
    hasher.update(reinterpret_cast<const uint8_t *>("c"), 1);
    EXPECT_EQ(to_hex(hasher.peek().sha1), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
