// The mode set as a VGA BIOS performs it: the sequencer held in reset while
// the clock and memory mode change, the CRTC unlocked before its timing
// registers are written, the attribute controller programmed with the
// palette cut off from the screen, the DAC loaded, video memory cleared and,
// for text, the font copied into plane 2, and at last the palette handed
// back to the display.
#include "pc/bios/video_bios.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ibm/vga_registers.h"

namespace pc {

namespace {

// Sequencer registers 01h to 04h. The reset register 00h has no field because program_sequencer
// and load_font drive it themselves around their changes.
struct SequencerTable {
    // Bit 0 picks the character width: 00h in the text table gives 9 dots, 01h in the graphics
    // table gives 8.
    std::uint8_t clocking_mode;
    std::uint8_t map_mask;
    std::uint8_t character_map_select;
    std::uint8_t memory_mode;
};

// Fields stand in register order, 00h to 18h. Several values are stored less a constant or are
// split over two registers, so a timing change usually touches more than one field.
struct CrtcTable {
    // Characters per scanline less 5: 5Fh = 95 means 100 characters, which is 900 dots at 9 dots
    // each and 800 at 8.
    std::uint8_t horizontal_total;
    std::uint8_t horizontal_display_end;
    std::uint8_t horizontal_blank_start;
    // Bits 0-4 of the end position; bit 5 is bit 7 of horizontal_retrace_end. In text, 82h and 81h
    // give 22h, which the character counter first matches in its low six bits at 62h = 98, after
    // blanking began at 80.
    std::uint8_t horizontal_blank_end;
    std::uint8_t horizontal_retrace_start;
    std::uint8_t horizontal_retrace_end;
    // Scanlines per frame less 2, low eight bits. Text: BFh with overflow bit 0 gives 1BFh = 447,
    // so 449 lines; graphics: 0Bh with overflow bit 5 gives 20Bh = 523, so 525.
    std::uint8_t vertical_total;
    // Ninth and tenth bits of the vertical values: total in bits 0 and 5, display end in 1 and 6,
    // retrace start in 2 and 7, blank start's ninth in 3, line compare's ninth in 4. Changing a
    // vertical value past a multiple of 256 means changing this too.
    std::uint8_t overflow;
    std::uint8_t preset_row_scan;
    // Bits 0-4 are the character height less one, so 4Fh gives 16 lines; bit 5 is the tenth bit of
    // blank start and bit 6 that of line compare.
    std::uint8_t maximum_scan_line;
    std::uint8_t cursor_start;
    std::uint8_t cursor_end;
    std::uint8_t start_address_high;
    std::uint8_t start_address_low;
    std::uint8_t cursor_location_high;
    std::uint8_t cursor_location_low;
    std::uint8_t vertical_retrace_start;
    // The low four bits are compared with the line counter: in text, retrace starts at 19Ch and
    // ends at 19Eh, where the low digit is Eh. Bit 7 is the write lock that program_crtc has to
    // lift.
    std::uint8_t vertical_retrace_end;
    std::uint8_t vertical_display_end;
    // Half the step from one row to the next: 28h = 40 moves on 80 characters in text, or 80 bytes
    // in each plane in graphics.
    std::uint8_t offset;
    std::uint8_t underline_location;
    std::uint8_t vertical_blank_start;
    std::uint8_t vertical_blank_end;
    std::uint8_t mode_control;
    // With its two high bits elsewhere, both modes hold 3FFh = 1023, a line past the end of the
    // frame, so the screen is never split.
    std::uint8_t line_compare;
};

// Graphics controller registers 00h to 08h. Beyond the display mode, they decide how a processor
// write reaches the planes, so the memory fills and the font copy depend on them.
struct GraphicsTable {
    std::uint8_t set_reset;
    std::uint8_t enable_set_reset;
    std::uint8_t color_compare;
    std::uint8_t data_rotate;
    std::uint8_t read_map_select;
    std::uint8_t graphics_mode;
    // Bits 2-3 place the video memory window: 0Eh puts 32 KiB at B8000h, 05h puts 64 KiB at
    // A0000h. Bit 0 selects graphics, bit 1 odd/even addressing.
    std::uint8_t miscellaneous;
    std::uint8_t color_dont_care;
    std::uint8_t bit_mask;
};

// Each palette value is a six-bit DAC address. With color_select 0 the top two address bits stay
// 0, so both modes use DAC entries 0-63, the ones load_dac fills with colors.
struct AttributeTable {
    std::array<std::uint8_t, AC_PALETTE_COUNT> palette;
    std::uint8_t mode_control;
    std::uint8_t overscan;
    std::uint8_t color_plane_enable;
    // In 9-dot text 08h means no shift, while in 8-dot graphics 00h does; the two are not
    // interchangeable.
    std::uint8_t pixel_panning;
    std::uint8_t color_select;
};

struct ModeTable {
    std::uint8_t mode;
    // Bits 2-3 choose the dot clock and bits 6-7 the sync polarities, which tell the monitor the
    // line count: 67h is 28.322 MHz and 400 lines, E3h is 25.175 MHz and 480. Bit 0, set in both,
    // puts the CRTC at its color addresses.
    std::uint8_t misc_output;
    SequencerTable sequencer;
    CrtcTable crtc;
    GraphicsTable graphics;
    AttributeTable attribute;
};

// The EGA-compatible palette both modes start with: colors 0-5 and 7 as
// themselves, 6 as brown (14h), 8-15 as the bright set (38h-3Fh).
constexpr std::array<std::uint8_t, AC_PALETTE_COUNT> EGA_PALETTE = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// 80 x 25 color text: 720 x 400 at 28.322 MHz, 9-dot characters 16 lines
// high, odd/even memory at B8000h, 70 Hz.
constexpr ModeTable MODE_03H = {
    .mode = VIDEO_MODE_TEXT_80X25,
    .misc_output = 0x67,
    .sequencer = {.clocking_mode = 0x00, .map_mask = 0x03, .character_map_select = 0x00, .memory_mode = 0x02},
    .crtc = {.horizontal_total = 0x5F,
             .horizontal_display_end = 0x4F,
             .horizontal_blank_start = 0x50,
             .horizontal_blank_end = 0x82,
             .horizontal_retrace_start = 0x55,
             .horizontal_retrace_end = 0x81,
             .vertical_total = 0xBF,
             .overflow = 0x1F,
             .preset_row_scan = 0x00,
             .maximum_scan_line = 0x4F,
             .cursor_start = 0x0D,
             .cursor_end = 0x0E,
             .start_address_high = 0x00,
             .start_address_low = 0x00,
             .cursor_location_high = 0x00,
             .cursor_location_low = 0x00,
             .vertical_retrace_start = 0x9C,
             .vertical_retrace_end = 0x8E,
             .vertical_display_end = 0x8F,
             .offset = 0x28,
             .underline_location = 0x1F,
             .vertical_blank_start = 0x96,
             .vertical_blank_end = 0xB9,
             .mode_control = 0xA3,
             .line_compare = 0xFF},
    .graphics = {.set_reset = 0x00,
                 .enable_set_reset = 0x00,
                 .color_compare = 0x00,
                 .data_rotate = 0x00,
                 .read_map_select = 0x00,
                 .graphics_mode = 0x10,
                 .miscellaneous = 0x0E,
                 .color_dont_care = 0x00,
                 .bit_mask = 0xFF},
    .attribute = {.palette = EGA_PALETTE,
                  .mode_control = 0x0C,
                  .overscan = 0x00,
                  .color_plane_enable = 0x0F,
                  .pixel_panning = 0x08,
                  .color_select = 0x00},
};

// 640 x 480, 16 colors in four planes at A0000h: 25.175 MHz, 60 Hz.
constexpr ModeTable MODE_12H = {
    .mode = VIDEO_MODE_GRAPHICS_640X480X16,
    .misc_output = 0xE3,
    .sequencer = {.clocking_mode = 0x01, .map_mask = 0x0F, .character_map_select = 0x00, .memory_mode = 0x06},
    .crtc = {.horizontal_total = 0x5F,
             .horizontal_display_end = 0x4F,
             .horizontal_blank_start = 0x50,
             .horizontal_blank_end = 0x82,
             .horizontal_retrace_start = 0x54,
             .horizontal_retrace_end = 0x80,
             .vertical_total = 0x0B,
             .overflow = 0x3E,
             .preset_row_scan = 0x00,
             .maximum_scan_line = 0x40,
             .cursor_start = 0x00,
             .cursor_end = 0x00,
             .start_address_high = 0x00,
             .start_address_low = 0x00,
             .cursor_location_high = 0x00,
             .cursor_location_low = 0x00,
             .vertical_retrace_start = 0xEA,
             .vertical_retrace_end = 0x8C,
             .vertical_display_end = 0xDF,
             .offset = 0x28,
             .underline_location = 0x00,
             .vertical_blank_start = 0xE7,
             .vertical_blank_end = 0x04,
             .mode_control = 0xE3,
             .line_compare = 0xFF},
    .graphics = {.set_reset = 0x00,
                 .enable_set_reset = 0x00,
                 .color_compare = 0x00,
                 .data_rotate = 0x00,
                 .read_map_select = 0x00,
                 .graphics_mode = 0x00,
                 .miscellaneous = 0x05,
                 .color_dont_care = 0x0F,
                 .bit_mask = 0xFF},
    .attribute = {.palette = EGA_PALETTE,
                  .mode_control = 0x01,
                  .overscan = 0x00,
                  .color_plane_enable = 0x0F,
                  .pixel_panning = 0x00,
                  .color_select = 0x00},
};

constexpr std::uint8_t SEQ_SYNCHRONOUS_RESET = 0x01;  // sequencer halted, memory kept
constexpr std::uint8_t SEQ_RUNNING = 0x03;
// The DAC ANDs each pixel value with this mask before the lookup, so a zero bit would fold
// different colors onto one entry.
constexpr std::uint8_t PEL_MASK_ALL = 0xFF;
constexpr int DAC_ENTRIES = 256;
constexpr int EGA_COLORS = 64;

// Text memory: a space in light grey on black in every cell.
constexpr std::uint32_t TEXT_MEMORY = 0xB8000;
// The full 32 KiB window, 16384 cells, rather than the 4000 bytes on the screen, so that the other
// text pages are blank as well.
constexpr std::uint32_t TEXT_MEMORY_BYTES = 0x8000;
constexpr std::uint8_t BLANK_CHARACTER = 0x20;
constexpr std::uint8_t BLANK_ATTRIBUTE = 0x07;

// Graphics memory: the whole 64 KiB of each plane.
constexpr std::uint32_t GRAPHICS_MEMORY = 0xA0000;
// Counts processor addresses: with the graphics map mask 0Fh one write reaches all four planes.
// The visible part is 80 x 480 = 38400 bytes.
constexpr std::uint32_t GRAPHICS_MEMORY_BYTES = 0x10000;

// The font lives in plane 2, one 32-byte slot per character; the BIOS
// reaches it with the planes addressed one after another at A0000h.
constexpr std::uint8_t FONT_PLANE_MASK = 0x04;
constexpr std::uint8_t FONT_MEMORY_MODE = 0x07;  // extended memory, sequential
// A plane number, for reads, where FONT_PLANE_MASK is a bit mask for writes: plane 2 is 2 here and
// 1 << 2 = 4 there.
constexpr std::uint8_t FONT_READ_MAP = 0x02;
constexpr std::uint8_t FONT_GRAPHICS_MODE = 0x00;
constexpr std::uint8_t FONT_MISCELLANEOUS = 0x04;  // A0000h 64 KiB, no odd/even
// The character generator steps 32 bytes per character whatever the font's height, so an 8 x 16
// shape fills half its slot. 256 slots take 8 KiB from the start of the plane, the map that
// character_map_select 00h displays.
constexpr std::uint32_t FONT_SLOT_BYTES = 32;

// Turns register writes into port accesses in the order they are made. It holds a reference and no
// state of its own, so the Vga must outlive it and latched indexes and the flip-flop live in the
// device.
class VgaPorts {
public:
    explicit VgaPorts(Vga& vga) : vga_(vga) {}

    void out(std::uint16_t port, std::uint8_t value) { vga_.write_port(port, value); }
    std::uint8_t in(std::uint16_t port) { return vga_.read_port(port); }
    // For the controllers whose data port follows the index port. The index stays selected
    // afterwards.
    void indexed(std::uint16_t index_port, std::uint8_t index, std::uint8_t value)
    {
        out(index_port, index);
        out(static_cast<std::uint16_t>(index_port + 1), value);
    }
    void sequencer(std::uint8_t index, std::uint8_t value) { indexed(VGA_SEQUENCER_INDEX, index, value); }
    void graphics(std::uint8_t index, std::uint8_t value) { indexed(VGA_GC_INDEX, index, value); }
    void crtc(std::uint8_t index, std::uint8_t value) { indexed(VGA_CRTC_INDEX, index, value); }
    // Index and data share one port, and an internal flip-flop tells them apart. It must stand at
    // index on entry; the two writes bring it back there, so calls can follow one another without
    // a reset between them.
    void attribute(std::uint8_t index, std::uint8_t value)
    {
        out(VGA_ATTRIBUTE_INDEX, index);
        out(VGA_ATTRIBUTE_INDEX, value);
    }
    // Goes through the VGA's current addressing and write mode, so the sequencer and graphics
    // controller must be programmed first. Even and odd are counted from the start address; in
    // text the even byte is the character and the odd one its attribute.
    void fill(std::uint32_t address, std::uint32_t bytes, std::uint8_t even, std::uint8_t odd)
    {
        for (std::uint32_t offset = 0; offset < bytes; ++offset) {
            vga_.write_memory(address + offset, (offset & 1) ? odd : even);
        }
    }
    void write_memory(std::uint32_t address, std::uint8_t value) { vga_.write_memory(address, value); }

private:
    Vga& vga_;
};

void program_sequencer(VgaPorts& ports, const ModeTable& m)
{
    ports.sequencer(SEQ_RESET, SEQ_SYNCHRONOUS_RESET);
    // The clock changes here, while the sequencer is halted, because switching it on a running
    // sequencer can corrupt video memory.
    ports.out(VGA_MISC_OUTPUT_WRITE, m.misc_output);
    ports.sequencer(SEQ_CLOCKING_MODE, m.sequencer.clocking_mode);
    ports.sequencer(SEQ_MAP_MASK, m.sequencer.map_mask);
    ports.sequencer(SEQ_CHARACTER_MAP_SELECT, m.sequencer.character_map_select);
    ports.sequencer(SEQ_MEMORY_MODE, m.sequencer.memory_mode);
    ports.sequencer(SEQ_RESET, SEQ_RUNNING);
}

void program_crtc(VgaPorts& ports, const CrtcTable& c)
{
    const std::pair<std::uint8_t, std::uint8_t> registers[] = {
        {CRTC_HORIZONTAL_TOTAL, c.horizontal_total},
        {CRTC_END_HORIZONTAL_DISPLAY, c.horizontal_display_end},
        {CRTC_START_HORIZONTAL_BLANKING, c.horizontal_blank_start},
        {CRTC_END_HORIZONTAL_BLANKING, c.horizontal_blank_end},
        {CRTC_START_HORIZONTAL_RETRACE, c.horizontal_retrace_start},
        {CRTC_END_HORIZONTAL_RETRACE, c.horizontal_retrace_end},
        {CRTC_VERTICAL_TOTAL, c.vertical_total},
        {CRTC_OVERFLOW, c.overflow},
        {CRTC_PRESET_ROW_SCAN, c.preset_row_scan},
        {CRTC_MAXIMUM_SCAN_LINE, c.maximum_scan_line},
        {CRTC_CURSOR_START, c.cursor_start},
        {CRTC_CURSOR_END, c.cursor_end},
        {CRTC_START_ADDRESS_HIGH, c.start_address_high},
        {CRTC_START_ADDRESS_LOW, c.start_address_low},
        {CRTC_CURSOR_LOCATION_HIGH, c.cursor_location_high},
        {CRTC_CURSOR_LOCATION_LOW, c.cursor_location_low},
        {CRTC_VERTICAL_RETRACE_START, c.vertical_retrace_start},
        {CRTC_VERTICAL_RETRACE_END, c.vertical_retrace_end},
        {CRTC_VERTICAL_DISPLAY_END, c.vertical_display_end},
        {CRTC_OFFSET, c.offset},
        {CRTC_UNDERLINE_LOCATION, c.underline_location},
        {CRTC_START_VERTICAL_BLANKING, c.vertical_blank_start},
        {CRTC_END_VERTICAL_BLANKING, c.vertical_blank_end},
        {CRTC_MODE_CONTROL, c.mode_control},
        {CRTC_LINE_COMPARE, c.line_compare},
    };
    // Registers 00h-07h are locked while Vertical Retrace End bit 7 is set;
    // the table's own value of it locks them again once they are written.
    ports.crtc(CRTC_VERTICAL_RETRACE_END, c.vertical_retrace_end & ~CRTC_VERTICAL_RETRACE_END_PROTECT);
    // Register 11h comes after 00h-07h in the list, so the lock returns once those are written.
    // Moving it ahead of them would make the VGA ignore the new horizontal timing and vertical
    // total.
    for (const auto& [index, value] : registers) {
        ports.crtc(index, value);
    }
}

void program_graphics(VgaPorts& ports, const GraphicsTable& g)
{
    ports.graphics(GC_SET_RESET, g.set_reset);
    ports.graphics(GC_ENABLE_SET_RESET, g.enable_set_reset);
    ports.graphics(GC_COLOR_COMPARE, g.color_compare);
    ports.graphics(GC_DATA_ROTATE, g.data_rotate);
    ports.graphics(GC_READ_MAP_SELECT, g.read_map_select);
    ports.graphics(GC_GRAPHICS_MODE, g.graphics_mode);
    ports.graphics(GC_MISCELLANEOUS, g.miscellaneous);
    ports.graphics(GC_COLOR_DONT_CARE, g.color_dont_care);
    ports.graphics(GC_BIT_MASK, g.bit_mask);
}

// Written with the index's bit 5 clear, so the palette registers accept
// their values; the display gets the palette back at the end of the mode set.
void program_attribute(VgaPorts& ports, const AttributeTable& a)
{
    // The value is discarded: reading this port sets the flip-flop to index, whatever state the
    // previous program left it in.
    ports.in(VGA_INPUT_STATUS_1);
    for (std::uint8_t index = 0; index < AC_PALETTE_COUNT; ++index) {
        ports.attribute(static_cast<std::uint8_t>(AC_PALETTE_0 + index), a.palette[index]);
    }
    ports.attribute(AC_MODE_CONTROL, a.mode_control);
    ports.attribute(AC_OVERSCAN_COLOR, a.overscan);
    ports.attribute(AC_COLOR_PLANE_ENABLE, a.color_plane_enable);
    ports.attribute(AC_HORIZONTAL_PEL_PANNING, a.pixel_panning);
    ports.attribute(AC_COLOR_SELECT, a.color_select);
}

// Entries 0-63: the EGA's 64 colors, 6-bit rgbRGB with primary bits worth
// 42 and secondary bits 21 of the DAC's 0-63.  Entries 64-255: black.
void load_dac(VgaPorts& ports)
{
    constexpr int PRIMARY = 42;
    constexpr int SECONDARY = 21;
    // Builds one DAC component from a primary and a secondary bit. Brown, 14h, has bits 2 and 4
    // set: red is 42, green 21 and blue 0. 3Fh gives 42 + 21 = 63 in each.
    const auto channel = [](int color, int primary_bit, int secondary_bit) {
        return static_cast<std::uint8_t>(PRIMARY * ((color >> primary_bit) & 1) +
                                         SECONDARY * ((color >> secondary_bit) & 1));
    };
    ports.out(VGA_DAC_PEL_MASK, PEL_MASK_ALL);
    // Set once: the DAC moves to the next entry by itself after three data writes, so the loop
    // must send exactly three per entry, in the order red, green, blue.
    ports.out(VGA_DAC_WRITE_INDEX, 0);
    for (int entry = 0; entry < DAC_ENTRIES; ++entry) {
        // Without this test the entries from 64 on would repeat the 64 colors, since channel looks
        // at the low six bits alone.
        const bool ega = entry < EGA_COLORS;
        ports.out(VGA_DAC_DATA, ega ? channel(entry, 2, 5) : 0);
        ports.out(VGA_DAC_DATA, ega ? channel(entry, 1, 4) : 0);
        ports.out(VGA_DAC_DATA, ega ? channel(entry, 0, 3) : 0);
    }
}

// The font goes into plane 2 with the planes addressed sequentially; then
// the text mode's odd/even addressing comes back.
void load_font(VgaPorts& ports, const ModeTable& m, std::span<const std::uint8_t> font)
{
    // Relies on program_graphics having run: the bit mask, set/reset and rotate registers are not
    // touched here and must let the font bytes through unchanged.
    ports.sequencer(SEQ_RESET, SEQ_SYNCHRONOUS_RESET);
    ports.sequencer(SEQ_MAP_MASK, FONT_PLANE_MASK);
    ports.sequencer(SEQ_MEMORY_MODE, FONT_MEMORY_MODE);
    ports.sequencer(SEQ_RESET, SEQ_RUNNING);
    ports.graphics(GC_READ_MAP_SELECT, FONT_READ_MAP);
    ports.graphics(GC_GRAPHICS_MODE, FONT_GRAPHICS_MODE);
    ports.graphics(GC_MISCELLANEOUS, FONT_MISCELLANEOUS);

    // The division drops an incomplete last character: 1000 bytes give 62 characters and leave 8
    // bytes unused. An empty font gives 0, and a longer one is cut at 256.
    const std::size_t characters = std::min(ROM_FONT_CHARACTERS, font.size() / ROM_FONT_BYTES_PER_CHARACTER);
    // Runs over all 256 slots, even those the font lacks, so that no shapes from earlier plane
    // contents remain.
    for (std::uint32_t character = 0; character < ROM_FONT_CHARACTERS; ++character) {
        // Character 41h, for example, starts at A0000h + 65 x 32 = A0820h.
        const std::uint32_t slot = GRAPHICS_MEMORY + character * FONT_SLOT_BYTES;
        for (std::uint32_t row = 0; row < FONT_SLOT_BYTES; ++row) {
            // Guards the read of font below: the index is formed only for characters the span
            // holds in full. Rows 16-31 of each slot are written as 0.
            const bool has_row = character < characters && row < ROM_FONT_BYTES_PER_CHARACTER;
            ports.write_memory(slot + row, has_row ? font[character * ROM_FONT_BYTES_PER_CHARACTER + row] : 0);
        }
    }

    // Without this restore, text writes would go to plane 2 and overwrite the font, and the window
    // would stay at A0000h instead of B8000h.
    ports.sequencer(SEQ_RESET, SEQ_SYNCHRONOUS_RESET);
    ports.sequencer(SEQ_MAP_MASK, m.sequencer.map_mask);
    ports.sequencer(SEQ_MEMORY_MODE, m.sequencer.memory_mode);
    ports.sequencer(SEQ_RESET, SEQ_RUNNING);
    ports.graphics(GC_READ_MAP_SELECT, m.graphics.read_map_select);
    ports.graphics(GC_GRAPHICS_MODE, m.graphics.graphics_mode);
    ports.graphics(GC_MISCELLANEOUS, m.graphics.miscellaneous);
}

// Compares the whole byte, so 83h, mode 03h with the BIOS's keep-memory bit, is not found. The
// pointer refers to a constant that lasts as long as the program; null means an unknown mode.
const ModeTable* find_mode(std::uint8_t mode)
{
    for (const ModeTable* table : {&MODE_03H, &MODE_12H}) {
        if (table->mode == mode) {
            return table;
        }
    }
    return nullptr;
}

}  // namespace

// Sequencer and graphics controller come before the memory writes, which depend on their
// addressing. From program_attribute until the last lines the palette is cut off, so the clearing
// and font loading do not show.
void bios_set_video_mode(Vga& vga, std::uint8_t mode, std::span<const std::uint8_t> rom_font_8x16)
{
    const ModeTable* table = find_mode(mode);
    // Leaves before the first port access, so an unknown mode keeps the current screen intact.
    if (table == nullptr) {
        return;
    }
    VgaPorts ports(vga);
    program_sequencer(ports, *table);
    program_crtc(ports, table->crtc);
    program_attribute(ports, table->attribute);
    program_graphics(ports, table->graphics);
    load_dac(ports);

    if (table->mode == VIDEO_MODE_TEXT_80X25) {
        // Needs the odd/even addressing set above, which sends characters to plane 0 and
        // attributes to plane 1; the map mask 03h keeps plane 2 out of it.
        ports.fill(TEXT_MEMORY, TEXT_MEMORY_BYTES, BLANK_CHARACTER, BLANK_ATTRIBUTE);
        load_font(ports, *table, rom_font_8x16);
    } else {
        ports.fill(GRAPHICS_MEMORY, GRAPHICS_MEMORY_BYTES, 0, 0);
    }

    // Palette back to the display, and the flip-flop left at index for the
    // next program.
    ports.in(VGA_INPUT_STATUS_1);
    // A lone index write with no data after it: bit 5 reconnects the palette, but the flip-flop
    // now waits for data, which is why another status read follows.
    ports.out(VGA_ATTRIBUTE_INDEX, AC_PALETTE_ADDRESS_SOURCE);
    ports.in(VGA_INPUT_STATUS_1);
}

}  // namespace pc
