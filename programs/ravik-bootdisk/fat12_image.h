// A 1.44 MB floppy disk image with a FAT12 file system, as a PC's BIOS
// boots one and as Linux, mtools and any other system mount one: 2880
// sectors of 512 bytes, 18 a track, two heads, one sector a cluster.
//
// The image is made whole, from the boot sector and the files of its root
// directory, the same bytes for the same files: every file is dated the
// same day, the volume's serial number is fixed, and each file lies in
// clusters one after another, in the order given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bootdisk {

constexpr std::size_t FLOPPY_BYTES = 2880 * 512;

constexpr std::uint8_t ATTRIBUTE_READ_ONLY = 0x01;
constexpr std::uint8_t ATTRIBUTE_SYSTEM = 0x04;

struct ImageFile {
    std::string name;  // an 8.3 name in capitals: "RAVIK.COM"
    std::string_view bytes;
    std::uint8_t attributes = 0;
};

// boot_sector: 512 bytes ending with the boot signature 55h AAh; its BIOS
// Parameter Block (bytes 3 to 61) is written here, the rest kept.  Throws
// std::invalid_argument for a boot sector that is none, a name that is no
// 8.3 name or is given twice, and files that do not fit.
std::string make_floppy_image(std::string_view boot_sector, const std::vector<ImageFile>& files);

}  // namespace bootdisk
