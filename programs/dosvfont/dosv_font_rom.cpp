// Writes the font ROM of DOSVFONT.COM, the resident DOS/V font service for a
// DOS without DOS/V, and of the browser page's font service: every 16 x 16
// pattern the Linux build's font service serves, in the layout of
// pc/dosv/font_rom_layout.h.
//
//   dosv_font_rom OUTPUT_FOLDER
//
// Three files, which dosvfont.asm includes: font_rom_tables.bin,
// font_rom_half_width.bin and font_rom_patterns.bin.  Each double-byte
// pattern is exactly two paragraphs, so pattern n lies at offset 0 of the
// segment two n paragraphs past the first.
//
// The ROM must answer every code as the Linux service does; a code that the
// Linux service serves and this layout cannot hold stops the build.
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "pc/dosv/font_rom_layout.h"
#include "pc/text/shift_jis.h"
#include "programs/table_generator.h"

namespace {

using namespace pc::font_rom;
// The handler takes a pattern's paragraph as twice its number in 16 bits.
constexpr std::size_t MAX_PATTERNS = 0x8000;

using Cell = std::array<std::uint8_t, CELL_BYTES>;
using HalfCell = std::array<std::uint8_t, HALF_WIDTH_BYTES>;

struct LeadRecord {
    std::array<std::uint8_t, BITMAP_BYTES> bitmap{};
    std::array<std::uint16_t, BITMAP_BYTES> first_pattern{};
};

struct RomContents {
    std::array<std::uint8_t, BYTE_VALUES> byte_class{};
    std::array<std::uint8_t, BYTE_VALUES> trail_place{};
    std::vector<LeadRecord> leads;
    std::array<HalfCell, BYTE_VALUES> half_width{};
    std::vector<Cell> patterns;
};

std::string hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04Xh", value);
    return text;
}

// A code whose high byte is a single-byte character, as the resident service
// draws it: the high byte's half-width pattern on the left, the low byte's on
// the right.  The table's entry for a byte that is no character is blank.
Cell composed(const RomContents& rom, std::uint8_t high, std::uint8_t low)
{
    Cell cell{};
    for (unsigned row = 0; row < HALF_WIDTH_BYTES; ++row) {
        cell[row * 2] = rom.half_width[high][row];
        cell[row * 2 + 1] = rom.half_width[low][row];
    }
    return cell;
}

RomContents build(pc::DosvFont& font)
{
    RomContents rom;
    rom.byte_class.fill(NO_CLASS);
    rom.trail_place.fill(NO_CLASS);
    unsigned place = 0;
    for (unsigned byte = 0; byte < BYTE_VALUES; ++byte) {
        if (pc::shift_jis::is_trail_byte(static_cast<std::uint8_t>(byte))) {
            rom.trail_place[byte] = static_cast<std::uint8_t>(place++);
        }
    }
    if (place != TRAIL_BYTES) {
        throw std::logic_error("the trail bytes are not the 188 of Shift-JIS");
    }
    for (unsigned byte = 0; byte < BYTE_VALUES; ++byte) {
        if (font.read_half_width_pattern(static_cast<std::uint8_t>(byte), rom.half_width[byte].data())) {
            if (pc::shift_jis::is_lead_byte(static_cast<std::uint8_t>(byte))) {
                throw std::runtime_error("byte " + hex(byte) + " is both a lead byte and a half-width character");
            }
            rom.byte_class[byte] = HALF_WIDTH;
        }
    }

    for (unsigned high = 0; high < BYTE_VALUES; ++high) {
        const bool lead = pc::shift_jis::is_lead_byte(static_cast<std::uint8_t>(high));
        LeadRecord record;
        for (unsigned low = 0; low < BYTE_VALUES; ++low) {
            const auto code = static_cast<std::uint16_t>(high << 8 | low);
            Cell cell;
            const bool served = font.read_pattern(code, CELL_DOTS, CELL_DOTS, cell.data());
            if (rom.byte_class[high] == HALF_WIDTH) {
                if (!served || cell != composed(rom, static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(low))) {
                    throw std::runtime_error("code " + hex(code) + " is not its two half-width patterns side by side");
                }
                continue;
            }
            if (!served) {
                continue;
            }
            const std::uint8_t trail = rom.trail_place[low];
            if (!lead || trail == NO_CLASS) {
                throw std::runtime_error("code " + hex(code) + " has a pattern but is no double-byte code");
            }
            if (rom.patterns.size() >= MAX_PATTERNS) {
                throw std::runtime_error("more patterns than the handler's paragraph arithmetic reaches");
            }
            record.bitmap[trail / 8] |= static_cast<std::uint8_t>(1u << (trail % 8));
            rom.patterns.push_back(cell);
        }
        if (!lead) {
            continue;
        }
        // Numbers of the patterns, counted back from the end of this lead's.
        unsigned number = static_cast<unsigned>(rom.patterns.size());
        for (unsigned byte = BITMAP_BYTES; byte-- > 0;) {
            number -= static_cast<unsigned>(std::popcount(record.bitmap[byte]));
            record.first_pattern[byte] = static_cast<std::uint16_t>(number);
        }
        if (number != rom.patterns.size()) {
            rom.byte_class[high] = static_cast<std::uint8_t>(rom.leads.size());
            rom.leads.push_back(record);
        }
    }
    return rom;
}

void write(const RomContents& rom, const std::filesystem::path& folder)
{
    std::vector<std::uint8_t> tables(rom.byte_class.begin(), rom.byte_class.end());
    tables.insert(tables.end(), rom.trail_place.begin(), rom.trail_place.end());
    for (const LeadRecord& record : rom.leads) {
        tables.insert(tables.end(), record.bitmap.begin(), record.bitmap.end());
        for (std::uint16_t number : record.first_pattern) {
            tables.push_back(static_cast<std::uint8_t>(number & 0xFF));
            tables.push_back(static_cast<std::uint8_t>(number >> 8));
        }
    }
    programs::write_table(folder / "font_rom_tables.bin", tables);

    std::vector<std::uint8_t> half_width;
    for (const HalfCell& cell : rom.half_width) {
        half_width.insert(half_width.end(), cell.begin(), cell.end());
    }
    programs::write_table(folder / "font_rom_half_width.bin", half_width);

    std::vector<std::uint8_t> patterns;
    for (const Cell& cell : rom.patterns) {
        patterns.insert(patterns.end(), cell.begin(), cell.end());
    }
    programs::write_table(folder / "font_rom_patterns.bin", patterns);
}

}  // namespace

int main(int argc, char** argv)
{
    return programs::generate_tables("dosv_font_rom", argc, argv, [](const std::filesystem::path& folder) {
        pc::DosvFont font(pc::find_font_files());
        write(build(font), folder);
    });
}
