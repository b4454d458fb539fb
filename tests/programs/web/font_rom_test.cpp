// The page's font service, the font ROM, against the Linux font service it
// was written from: every code, the same answer and the same pattern.
#include <gtest/gtest.h>

#include <array>

#include "pc/dosv/dosv_font.h"
#include "programs/web/page_data.h"

namespace {

TEST(FontRomAgainstFontFiles, AnswersEveryCodeAsTheLinuxServiceDoes)
{
    pc::DosvFont font(pc::find_font_files());
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        std::array<std::uint8_t, 32> from_files{};
        std::array<std::uint8_t, 32> from_rom{};
        const bool files_have = font.read_pattern(static_cast<std::uint16_t>(code), 16, 16, from_files.data());
        const bool rom_has = web::font_rom().read_pattern(static_cast<std::uint16_t>(code), 16, 16, from_rom.data());
        ASSERT_EQ(rom_has, files_have) << std::hex << code;
        ASSERT_EQ(from_rom, from_files) << std::hex << code;
    }
}

}  // namespace
