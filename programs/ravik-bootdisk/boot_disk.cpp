#include "programs/ravik-bootdisk/boot_disk.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "programs/ravik-bootdisk/fat12_image.h"
#include "programs/ravik-bootdisk/start_file.h"

// Made at build time (cmake/EmbedFiles.cmake).
namespace bootdisk_files {
std::span<const std::uint8_t> boot_sector();
std::span<const std::uint8_t> kernel();
std::span<const std::uint8_t> font_service();
std::span<const std::uint8_t> sign();
}  // namespace bootdisk_files

namespace bootdisk {

namespace {

std::string_view bytes(std::span<const std::uint8_t> file)
{
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

}  // namespace

std::string boot_disk_image(const std::vector<std::string>& sign_arguments)
{
    const std::string start = start_file(sign_arguments);
    // Each file lies in clusters one after another, which the boot sector
    // and the kernel read a track at a time.
    return make_floppy_image(bytes(bootdisk_files::boot_sector()),
                             {{"RAVIK.SYS", bytes(bootdisk_files::kernel()), ATTRIBUTE_READ_ONLY | ATTRIBUTE_SYSTEM},
                              {"DOSVFONT.COM", bytes(bootdisk_files::font_service())},
                              {"RAVIK.COM", bytes(bootdisk_files::sign())},
                              {"AUTOEXEC.BAT", start}});
}

}  // namespace bootdisk
