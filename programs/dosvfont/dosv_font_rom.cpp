// Writes the font ROM of DOSVFONT.COM, the resident DOS/V font service for a
// DOS without DOS/V: every 16 x 16 pattern the Linux build's font service
// serves, laid out so that a real-mode handler finds a code with two table
// look-ups and a few shifts.
//
//   dosv_font_rom OUTPUT_FOLDER
//
// Three files, which dosvfont.asm includes:
//
// font_rom_tables.bin
//   256 bytes, one per byte value: the slot of its lead record when it is a
//     lead byte with patterns, HALF_WIDTH when it is a single-byte character
//     with a half-width pattern, NO_CLASS otherwise.
//   256 bytes, one per byte value: its place among the trail bytes (0 for
//     40h ... TRAIL_BYTES - 1 for FCh), or NO_CLASS when it cannot trail.
//   One lead record per slot: a bitmap of the trail places that have a
//     pattern (bit 0 of byte 0 is place 0), then for each of its bytes the
//     16-bit number of the pattern that its first set bit names.
// font_rom_half_width.bin
//   256 patterns of 16 bytes, one per pixel row, indexed by the byte; blank
//   for a byte that is no single-byte character.
// font_rom_patterns.bin
//   The double-byte patterns of 32 bytes in the order of their codes.  Each
//   is exactly two paragraphs, so pattern n lies at offset 0 of the segment
//   two n paragraphs past the first.
//
// The ROM must answer every code as the Linux service does; a code that the
// Linux service serves and this layout cannot hold stops the build.
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "pc/dosv/shift_jis.h"

namespace {

constexpr std::uint8_t NO_CLASS = 0xFF;
constexpr std::uint8_t HALF_WIDTH = 0xFE;
constexpr unsigned BYTE_VALUES = 256;
constexpr unsigned TRAIL_BYTES = 188;              // 40h-7Eh and 80h-FCh
constexpr unsigned BITMAP_BYTES = (TRAIL_BYTES + 7) / 8;
constexpr unsigned CELL_BYTES = 32;
constexpr unsigned HALF_WIDTH_BYTES = 16;
constexpr std::uint8_t CELL_DOTS = 16;
// The handler takes a pattern's paragraph as twice its number in 16 bits.
constexpr std::size_t MAX_PATTERNS = 0x8000;

using Cell = std::array<std::uint8_t, CELL_BYTES>;
using HalfCell = std::array<std::uint8_t, HALF_WIDTH_BYTES>;

struct LeadRecord {
    std::array<std::uint8_t, BITMAP_BYTES> bitmap{};
    std::array<std::uint16_t, BITMAP_BYTES> first_pattern{};
};

struct FontRom {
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
Cell composed(const FontRom& rom, std::uint8_t high, std::uint8_t low)
{
    Cell cell{};
    for (unsigned row = 0; row < HALF_WIDTH_BYTES; ++row) {
        cell[row * 2] = rom.half_width[high][row];
        cell[row * 2 + 1] = rom.half_width[low][row];
    }
    return cell;
}

FontRom build(pc::DosvFont& font)
{
    FontRom rom;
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

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void write(const FontRom& rom, const std::filesystem::path& folder)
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
    write_file(folder / "font_rom_tables.bin", tables);

    std::vector<std::uint8_t> half_width;
    for (const HalfCell& cell : rom.half_width) {
        half_width.insert(half_width.end(), cell.begin(), cell.end());
    }
    write_file(folder / "font_rom_half_width.bin", half_width);

    std::vector<std::uint8_t> patterns;
    for (const Cell& cell : rom.patterns) {
        patterns.insert(patterns.end(), cell.begin(), cell.end());
    }
    write_file(folder / "font_rom_patterns.bin", patterns);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dosv_font_rom OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        pc::DosvFont font(pc::find_font_files());
        write(build(font), argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dosv_font_rom: %s\n", error.what());
        return 1;
    }
    return 0;
}
