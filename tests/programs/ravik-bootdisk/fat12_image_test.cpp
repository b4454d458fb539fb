// The FAT12 floppy that ravik-bootdisk writes, read back by mtools, which
// knows FAT from the other side: the same files, the geometry of a 1.44 MB
// floppy, the boot code kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/ravik-bootdisk/fat12_image.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

using bootdisk::ImageFile;
using bootdisk::make_floppy_image;

constexpr std::size_t SECTOR = 512;
// The BIOS Parameter Block, from the sector size to the extended boot
// signature.
constexpr std::size_t BPB_FIRST = 11;
// One past the extended boot signature at offset 38, so the range has 39 - 11 = 28 bytes. The
// volume serial number starts at offset 39 and stays out of the comparison with another
// formatter's disk.
constexpr std::size_t BPB_END = 39;

// A made-up boot sector whose neighbouring bytes differ (1, 8, 15, ...), so that a byte moved or
// overwritten shows. Its parameter block is nonsense too: the layout test can pass only if
// make_floppy_image fills in that block itself. The last two bytes are the 55h AAh signature,
// without which the sector is refused.
std::string boot_sector()
{
    std::string sector(SECTOR, '\0');
    for (std::size_t i = 0; i < SECTOR; ++i) {
        sector[i] = static_cast<char>(i * 7 + 1);
    }
    sector[510] = '\x55';
    sector[511] = '\xAA';
    return sector;
}

// Bytes that depend on the position and on the size: the pattern for 511 bytes starts with FFh,
// the one for 512 with 00h. A file read back in place of its neighbour, or shifted by a byte,
// therefore does not match.
std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 131 + size);
    }
    return bytes;
}

ravik_test::Outcome mtools(const std::string& program, std::vector<std::string> words)
{
    words.insert(words.begin(), program);
    // No mtoolsrc of the user's, and the image taken for what its boot
    // sector says.
    return ravik_test::run({.words = words, .set = {{"MTOOLSRC", "/dev/null"}, {"MTOOLS_SKIP_CHECK", "0"}}});
}

// A macro and not a function because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. The do-while makes it a single statement that takes a semicolon.
#define SKIP_WITHOUT_MTOOLS()                                                                                          \
    do {                                                                                                               \
        if (!ravik_test::installed("mcopy")) {                                                                         \
            GTEST_SKIP() << "mtools is not installed";                                                                 \
        }                                                                                                              \
    } while (false)

// With clusters of 512 bytes the sizes need 0, 1, 1, 1, 2 and 196 clusters. That covers the empty
// file, which has no cluster at all, the exact fit, the first link from one cluster to another,
// and a long chain.
TEST(FloppyImage, HoldsEachFileByteForByteAsMtoolsReadsIt)
{
    SKIP_WITHOUT_MTOOLS();
    ravik_test::TempFolder folder("bootdisk");
    // Sizes around the 512-byte cluster, and one of many clusters.
    const std::vector<std::size_t> sizes = {0, 1, 511, 512, 513, 100'000};
    std::vector<std::string> contents;
    std::vector<ImageFile> files;
    // All contents are in place before the first ImageFile is made from them, so the vector does
    // not grow and move its strings in between.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        contents.push_back(pattern(sizes[i]));
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        files.push_back({"F" + std::to_string(i) + ".BIN", contents[i]});
    }
    files.push_back({"KERNEL.SYS", "k", bootdisk::ATTRIBUTE_READ_ONLY | bootdisk::ATTRIBUTE_SYSTEM});
    const std::string image = make_floppy_image(boot_sector(), files);
    // Fatal, because reading files back from an image of the wrong size would tell nothing.
    ASSERT_EQ(image.size(), bootdisk::FLOPPY_BYTES);
    const std::string path = folder / "disk.img";
    ravik_test::write_file(path, image);

    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string copy = folder / ("f" + std::to_string(i));
        // The -n option keeps mcopy from asking before it overwrites, a question nobody would
        // answer here.
        const ravik_test::Outcome o = mtools("mcopy", {"-n", "-i", path, "::" + files[i].name, copy});
        ASSERT_EQ(o.status, 0) << o.errors;
        EXPECT_EQ(ravik_test::read_file(copy), contents[i]) << files[i].name;
    }
    // The file was added with read-only and system alone, yet the archive attribute is expected as
    // well.
    const ravik_test::Outcome attributes = mtools("mattrib", {"-i", path, "::KERNEL.SYS"});
    // Archive, system, read-only.
    EXPECT_TRUE(attributes.output.starts_with("  A  S R ")) << attributes.output;
    const ravik_test::Outcome listing = mtools("mdir", {"-i", path, "::"});
    EXPECT_NE(listing.output.find("Volume in drive : is RAVIK SIGN"), std::string::npos) << listing.output;
}

TEST(FloppyImage, HasTheLayoutOfAFormatted144MbFloppyAndKeepsTheBootCode)
{
    SKIP_WITHOUT_MTOOLS();
    ravik_test::TempFolder folder("bootdisk");
    const std::string formatted = folder / "formatted.img";
    // The reference is made by mformat itself: -C creates the image file and -f 1440 chooses the
    // format. The expected parameter block thus comes from mtools and not from numbers copied into
    // the test.
    ASSERT_EQ(mtools("mformat", {"-C", "-f", "1440", "-i", formatted, "::"}).status, 0);
    const std::string reference = ravik_test::read_file(formatted);

    const std::string image = make_floppy_image(boot_sector(), {{"A.TXT", "a"}});
    EXPECT_EQ(image.substr(BPB_FIRST, BPB_END - BPB_FIRST), reference.substr(BPB_FIRST, BPB_END - BPB_FIRST));
    // The first three bytes are the jump over the parameter block, and the boot code starts at
    // offset 62. Both must come through unchanged, the signature at the end included. The bytes at
    // 3 to 10 and 39 to 61 are not compared.
    EXPECT_EQ(image.substr(0, 3), boot_sector().substr(0, 3));
    EXPECT_EQ(image.substr(62, SECTOR - 62), boot_sector().substr(62));
    // The media byte and the reserved entry begin both FATs.
    EXPECT_EQ(image.substr(SECTOR, 3), "\xF0\xFF\xFF");
    // Each FAT takes 9 sectors, the first from sector 1 and the second from sector 10, right after
    // it. They are copies of each other and have to agree in every byte.
    EXPECT_EQ(image.substr(SECTOR, 9 * SECTOR), image.substr(10 * SECTOR, 9 * SECTOR));
}

TEST(FloppyImage, IsTheSameForTheSameFiles)
{
    // Equal input must give equal bytes, so nothing like the time of day or a random serial number
    // may get into the image.
    const std::vector<ImageFile> files = {{"A.TXT", "one"}, {"B.TXT", "two"}};
    EXPECT_EQ(make_floppy_image(boot_sector(), files), make_floppy_image(boot_sector(), files));
}

TEST(FloppyImage, RefusesWhatNoFloppyOfItsKindHolds)
{
    // As large as the whole disk, so it cannot fit beside the boot sector, the two FATs and the
    // root directory.
    const std::string too_large(bootdisk::FLOPPY_BYTES, 'x');
    // Names have to be upper-case 8.3 names: the first five cases break that by lower case, nine
    // characters before the dot, four after it, none before it, and a space. The sixth uses one
    // name twice, and the last has more data than the disk has room for.
    const std::vector<std::vector<ImageFile>> cases = {
        {{"lower.txt", "x"}},       {{"NINECHARS.TXT", "x"}},
        {{"A.TEXT", "x"}},          {{".TXT", "x"}},
        {{"A B.TXT", "x"}},         {{"SAME.TXT", "1"}, {"SAME.TXT", "2"}},
        {{"LARGE.BIN", too_large}},
    };
    for (const std::vector<ImageFile>& files : cases) {
        EXPECT_THROW(make_floppy_image(boot_sector(), files), std::invalid_argument) << files.front().name;
    }
    // The boot sector is checked as well: the first one is two bytes short, the second has the
    // right size but no 55h AAh at its end. The file list is empty in both calls, so no file can
    // be the reason for the refusal.
    EXPECT_THROW(make_floppy_image(boot_sector().substr(0, 510), {}), std::invalid_argument);
    EXPECT_THROW(make_floppy_image(std::string(SECTOR, '\0'), {}), std::invalid_argument);
}

}  // namespace
