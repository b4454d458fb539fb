/*
 * Builds a FAT12 floppy image in one string of fixed size, at offsets worked out from the
 * constants below. The boot sector goes in first, then the parameters over part of it, the volume
 * label, and each file in turn: directory entry, data and cluster chain. Clusters are handed out
 * in rising order, so every file lies in one run. The helpers overwrite bytes in place and must
 * not change the string's length, since all later offsets count from its start. Unusable input
 * throws std::invalid_argument, so no partial image is returned.
 */
#include "programs/ravik-bootdisk/fat12_image.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace bootdisk {

namespace {

constexpr std::size_t SECTOR_BYTES = 512;
constexpr std::size_t TOTAL_SECTORS = FLOPPY_BYTES / SECTOR_BYTES;
constexpr std::size_t SECTORS_PER_TRACK = 18;
constexpr std::size_t HEADS = 2;
constexpr std::size_t RESERVED_SECTORS = 1;  // the boot sector
constexpr std::size_t FAT_COUNT = 2;
constexpr std::size_t SECTORS_PER_FAT = 9;
constexpr std::size_t ROOT_ENTRIES = 224;
constexpr std::size_t DIRECTORY_ENTRY_BYTES = 32;
// 224 entries of 32 bytes fill exactly 14 sectors, so the division loses nothing.
constexpr std::size_t ROOT_SECTORS = ROOT_ENTRIES * DIRECTORY_ENTRY_BYTES / SECTOR_BYTES;
// 1 + 2 * 9 + 14 = 33: the data starts at sector 33, counted from 0.
constexpr std::size_t FIRST_DATA_SECTOR = RESERVED_SECTORS + FAT_COUNT * SECTORS_PER_FAT + ROOT_SECTORS;
// FAT entries 0 and 1 are reserved, so the first data sector is cluster 2.
constexpr std::size_t FIRST_CLUSTER = 2;
constexpr std::size_t CLUSTERS = TOTAL_SECTORS - FIRST_DATA_SECTOR;
// A 3.5-inch floppy of 1.44 MB, as the first byte of the FAT repeats it.
constexpr std::uint8_t MEDIA_DESCRIPTOR = 0xF0;
constexpr std::uint16_t END_OF_CHAIN = 0xFFF;

constexpr std::size_t BOOT_SIGNATURE_AT = 510;
// The texts written into the boot sector are padded with spaces to their fields' full width: 8
// bytes here, 11 for the label, 8 for the file system type.
constexpr char OEM_NAME[] = "RAVIK   ";
constexpr std::uint8_t EXTENDED_BOOT_SIGNATURE = 0x29;
constexpr std::uint32_t VOLUME_SERIAL = 0x1D0B'5167;
constexpr char VOLUME_LABEL[] = "RAVIK SIGN ";
constexpr char FILE_SYSTEM_TYPE[] = "FAT12   ";
constexpr std::uint8_t ATTRIBUTE_VOLUME_LABEL = 0x08;
constexpr std::uint8_t ATTRIBUTE_ARCHIVE = 0x20;

// Every file's date and time: 1 January 2025, midnight, in DOS's packing
// (year - 1980 in bits 9 to 15, month in 5 to 8, day in 0 to 4).
constexpr std::uint16_t FILE_DATE = (2025 - 1980) << 9 | 1 << 5 | 1;
constexpr std::uint16_t FILE_TIME = 0;

constexpr std::size_t STEM_BYTES = 8;
constexpr std::size_t EXTENSION_BYTES = 3;

// Low byte first, as FAT stores its numbers, whatever the byte order of the machine that builds
// the image.
void put16(std::string& image, std::size_t at, std::uint16_t value)
{
    image[at] = static_cast<char>(value & 0xFF);
    image[at + 1] = static_cast<char>(value >> 8);
}

void put32(std::string& image, std::size_t at, std::uint32_t value)
{
    put16(image, at, static_cast<std::uint16_t>(value));
    put16(image, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Replaces as many bytes as it writes, which keeps the image's length.
void put_text(std::string& image, std::size_t at, std::string_view text) { image.replace(at, text.size(), text); }

// The BIOS Parameter Block, with the extended one of DOS 4 after it.
void write_parameters(std::string& image)
{
    put_text(image, 3, OEM_NAME);
    put16(image, 11, SECTOR_BYTES);
    image[13] = 1;  // sectors a cluster
    put16(image, 14, RESERVED_SECTORS);
    image[16] = FAT_COUNT;
    put16(image, 17, ROOT_ENTRIES);
    put16(image, 19, TOTAL_SECTORS);
    image[21] = static_cast<char>(MEDIA_DESCRIPTOR);
    put16(image, 22, SECTORS_PER_FAT);
    put16(image, 24, SECTORS_PER_TRACK);
    put16(image, 26, HEADS);
    put32(image, 28, 0);  // hidden sectors: none before the volume
    put32(image, 32, 0);  // the total is in the 16-bit field
    image[36] = 0;        // drive 00h; the boot sector puts the BIOS's there
    image[37] = 0;
    image[38] = EXTENDED_BOOT_SIGNATURE;
    put32(image, 39, VOLUME_SERIAL);
    put_text(image, 43, VOLUME_LABEL);
    put_text(image, 54, FILE_SYSTEM_TYPE);
}

// "RAVIK.COM" as a directory entry holds it: "RAVIK   COM".
std::string entry_name(const std::string& name)
{
    const std::size_t dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    // Without a dot the stem is the whole name. With two dots the second lands in the extension,
    // where the check below refuses it.
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto allowed = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
    };
    if (stem.empty() || stem.size() > STEM_BYTES || extension.size() > EXTENSION_BYTES ||
        !std::all_of(stem.begin(), stem.end(), allowed) || !std::all_of(extension.begin(), extension.end(), allowed)) {
        throw std::invalid_argument("'" + name + "' is no DOS file name of 8 and 3 capitals");
    }
    std::string padded(STEM_BYTES + EXTENSION_BYTES, ' ');
    padded.replace(0, stem.size(), stem);
    padded.replace(STEM_BYTES, extension.size(), extension);
    return padded;
}

void write_entry(std::string& image, std::size_t at, std::string_view name, std::uint8_t attributes,
                 std::uint16_t first_cluster, std::uint32_t size)
{
    put_text(image, at, name);
    image[at + 11] = static_cast<char>(attributes);
    put16(image, at + 22, FILE_TIME);
    put16(image, at + 24, FILE_DATE);
    put16(image, at + 26, first_cluster);
    put32(image, at + 28, size);
}

// Cluster n's 12 bits start at byte n * 3 / 2 of the FAT: the low bits of
// the word there for an even n, the high bits for an odd one.
void write_fat_entry(std::string& image, std::size_t fat, std::size_t cluster, std::uint16_t value)
{
    // Cluster 3 has its word at byte 4 (9 / 2), which also holds the top 4 bits of cluster 2's
    // entry. The mask keeps those, so neighbours may be written in any order; value must fit in 12
    // bits.
    const std::size_t at = fat + cluster * 3 / 2;
    // A plain char may be signed: F0h would widen to a negative number and spoil the bits above
    // it.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(image[i]); };
    std::uint16_t word = static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
    word = cluster % 2 == 0 ? static_cast<std::uint16_t>((word & 0xF000) | value)
                            : static_cast<std::uint16_t>((word & 0x000F) | value << 4);
    put16(image, at, word);
}

}  // namespace

std::string make_floppy_image(std::string_view boot_sector, const std::vector<ImageFile>& files)
{
    if (boot_sector.size() != SECTOR_BYTES || boot_sector[BOOT_SIGNATURE_AT] != '\x55' ||
        boot_sector[BOOT_SIGNATURE_AT + 1] != '\xAA') {
        throw std::invalid_argument("the boot sector must be 512 bytes that end with 55h AAh");
    }
    // The volume label takes one entry, which leaves 223 for files.
    if (files.size() + 1 > ROOT_ENTRIES) {
        throw std::invalid_argument("more files than the root directory holds");
    }
    // The zeros matter: a zero FAT entry is a free cluster, and a zero first byte in a directory
    // entry ends the directory.
    std::string image(FLOPPY_BYTES, '\0');
    image.replace(0, SECTOR_BYTES, boot_sector);
    // Must follow the copy of the boot sector, whose bytes 3 to 61 it overwrites; the jump before
    // them and the code after them stay.
    write_parameters(image);

    const std::size_t fat = RESERVED_SECTORS * SECTOR_BYTES;
    const std::size_t root = (RESERVED_SECTORS + FAT_COUNT * SECTORS_PER_FAT) * SECTOR_BYTES;
    write_fat_entry(image, fat, 0, 0xF00 | MEDIA_DESCRIPTOR);
    write_fat_entry(image, fat, 1, END_OF_CHAIN);
    write_entry(image, root, VOLUME_LABEL, ATTRIBUTE_VOLUME_LABEL, 0, 0);

    std::set<std::string> names;
    std::size_t next_cluster = FIRST_CLUSTER;
    std::size_t entry = root + DIRECTORY_ENTRY_BYTES;
    for (const ImageFile& file : files) {
        const std::string name = entry_name(file.name);
        // Compares the padded names, so "RAVIK" and "RAVIK." count as the same file.
        if (!names.insert(name).second) {
            throw std::invalid_argument("'" + file.name + "' is given twice");
        }
        // Rounds up: 512 bytes take one cluster, 513 take two, and an empty file none.
        const std::size_t clusters = (file.bytes.size() + SECTOR_BYTES - 1) / SECTOR_BYTES;
        if (next_cluster + clusters > FIRST_CLUSTER + CLUSTERS) {
            throw std::invalid_argument("the files do not fit on a 1.44 MB floppy");
        }
        // An empty file owns no cluster, which its entry shows as first cluster 0.
        const std::uint16_t first = clusters == 0 ? 0 : static_cast<std::uint16_t>(next_cluster);
        write_entry(image, entry, name, static_cast<std::uint8_t>(file.attributes | ATTRIBUTE_ARCHIVE), first,
                    static_cast<std::uint32_t>(file.bytes.size()));
        entry += DIRECTORY_ENTRY_BYTES;
        // Cluster 2 maps to sector 33. The unused rest of a file's last sector keeps its zeros.
        image.replace((FIRST_DATA_SECTOR + next_cluster - FIRST_CLUSTER) * SECTOR_BYTES, file.bytes.size(), file.bytes);
        for (std::size_t i = 0; i < clusters; ++i, ++next_cluster) {
            // Each cluster points to the next and the last one ends the chain: a first file of
            // 1,025 bytes gives 2 to 3, 3 to 4, and FFFh in 4.
            write_fat_entry(image, fat, next_cluster,
                            i + 1 == clusters ? END_OF_CHAIN : static_cast<std::uint16_t>(next_cluster + 1));
        }
    }
    // The second FAT is a copy of the first.
    image.replace(fat + SECTORS_PER_FAT * SECTOR_BYTES, SECTORS_PER_FAT * SECTOR_BYTES,
                  image.substr(fat, SECTORS_PER_FAT * SECTOR_BYTES));
    return image;
}

}  // namespace bootdisk
