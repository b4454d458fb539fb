/*
 * Builds the font ROM and the CP932 table from byte arrays embedded in the program, each once,
 * when its function is first called; later calls return a reference to the same object, which
 * lives until the program ends.
 */
#include "programs/web/page_data.h"

#include <cstdint>
#include <span>

// The files' bytes, made into arrays at build time (cmake/EmbedFiles.cmake).
namespace embedded {
std::span<const std::uint8_t> font_rom_tables();
std::span<const std::uint8_t> font_rom_half_width();
std::span<const std::uint8_t> font_rom_patterns();
std::span<const std::uint8_t> cp932_decode();
std::span<const std::uint8_t> cp932_encode_exceptions();
}  // namespace embedded

namespace web {

const pc::FontRom& font_rom()
{
    static const pc::FontRom rom(embedded::font_rom_tables(), embedded::font_rom_half_width(),
                                 embedded::font_rom_patterns());
    return rom;
}

const pc::text::Cp932Table& cp932()
{
    static const pc::text::Cp932Table table(embedded::cp932_decode(), embedded::cp932_encode_exceptions());
    return table;
}

}  // namespace web
