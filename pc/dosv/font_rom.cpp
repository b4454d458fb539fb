#include "pc/dosv/font_rom.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "pc/dosv/font_rom_layout.h"

namespace pc {

namespace {

using namespace font_rom;

constexpr std::size_t CLASS_TABLE = 0;
constexpr std::size_t TRAIL_TABLE = BYTE_VALUES;
constexpr std::size_t LEAD_RECORDS = 2 * BYTE_VALUES;

std::uint16_t first_pattern(std::span<const std::uint8_t> record, unsigned bitmap_byte)
{
    const std::size_t at = BITMAP_BYTES + 2 * std::size_t{bitmap_byte};
    return static_cast<std::uint16_t>(record[at] | record[at + 1] << 8);
}

}  // namespace

FontRom::FontRom(std::span<const std::uint8_t> tables, std::span<const std::uint8_t> half_width,
                 std::span<const std::uint8_t> patterns)
    : tables_(tables), half_width_(half_width), patterns_(patterns)
{
    if (tables.size() < LEAD_RECORDS || (tables.size() - LEAD_RECORDS) % LEAD_RECORD_BYTES != 0 ||
        half_width.size() != BYTE_VALUES * HALF_WIDTH_BYTES || patterns.size() % CELL_BYTES != 0) {
        throw std::invalid_argument("font ROM parts of the wrong size");
    }
    const std::size_t records = (tables.size() - LEAD_RECORDS) / LEAD_RECORD_BYTES;
    const std::size_t pattern_count = patterns.size() / CELL_BYTES;
    for (unsigned byte = 0; byte < BYTE_VALUES; ++byte) {
        const std::uint8_t slot = tables[CLASS_TABLE + byte];
        if (slot != NO_CLASS && slot != HALF_WIDTH && slot >= records) {
            throw std::invalid_argument("font ROM names a lead record it lacks");
        }
    }
    for (std::size_t r = 0; r < records; ++r) {
        const auto record = tables.subspan(LEAD_RECORDS + r * LEAD_RECORD_BYTES, LEAD_RECORD_BYTES);
        for (unsigned b = 0; b < BITMAP_BYTES; ++b) {
            if (first_pattern(record, b) + std::size_t(std::popcount(record[b])) > pattern_count) {
                throw std::invalid_argument("font ROM names a pattern it lacks");
            }
        }
    }
}

bool FontRom::read_pattern(std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) const
{
    if (width != CELL_DOTS || height != CELL_DOTS) {
        return false;
    }
    const auto high = static_cast<std::uint8_t>(code >> 8);
    const auto low = static_cast<std::uint8_t>(code & 0xFF);
    const std::uint8_t slot = tables_[CLASS_TABLE + high];
    if (slot == NO_CLASS) {
        return false;
    }
    if (slot == HALF_WIDTH) {
        const auto left = half_width_.subspan(std::size_t{high} * HALF_WIDTH_BYTES, HALF_WIDTH_BYTES);
        const auto right = half_width_.subspan(std::size_t{low} * HALF_WIDTH_BYTES, HALF_WIDTH_BYTES);
        for (std::size_t row = 0; row < HALF_WIDTH_BYTES; ++row) {
            destination[2 * row] = left[row];
            destination[2 * row + 1] = right[row];
        }
        return true;
    }
    const std::uint8_t place = tables_[TRAIL_TABLE + low];
    if (place == NO_CLASS) {
        return false;
    }
    const auto record = tables_.subspan(LEAD_RECORDS + slot * LEAD_RECORD_BYTES, LEAD_RECORD_BYTES);
    const unsigned byte = place / 8u;
    const unsigned bit = place % 8u;
    if (((record[byte] >> bit) & 1) == 0) {
        return false;
    }
    // The bitmap byte's first pattern, and one more for each place below
    // this one in the same byte that has a pattern.
    const auto below = static_cast<std::uint8_t>(record[byte] & ((1u << bit) - 1));
    const std::size_t number = first_pattern(record, byte) + std::size_t(std::popcount(below));
    const auto pattern = patterns_.subspan(number * CELL_BYTES, CELL_BYTES);
    std::copy(pattern.begin(), pattern.end(), destination);
    return true;
}

}  // namespace pc
