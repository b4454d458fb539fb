// The model's 32-bit write path against a per-plane reference written
// straight from IBM's description, over every Data Rotate value, write mode,
// Enable Set/Reset x Set/Reset and Map Mask, and over all CPU bytes x Bit
// Masks; and a long mixed sequence of reads, writes and register changes
// that keeps switching into and out of the direct path for plain one-plane
// accesses, against a per-plane model of memory and latches.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tests/support/vga_test_ports.h"

namespace {

using namespace vga_test;

// The defaults describe a plain write: no rotate, function 0, all bits and all four planes.
// Initializers that name only some fields, such as those in PATH_STATES, rely on this. Set/Reset,
// its enable and the Map Mask hold one bit per plane, plane 0 lowest.
struct Registers {
    std::uint8_t set_reset = 0;
    std::uint8_t enable_set_reset = 0;
    std::uint8_t data_rotate = 0;
    std::uint8_t write_mode = 0;
    std::uint8_t bit_mask = 0xFF;
    std::uint8_t map_mask = 0x0F;
};

using Planes = std::array<std::uint8_t, 4>;

// The bits shifted out on the right come back on the left: 96h by 3 is 12h | C0h = D2h. For a
// count of 0 the second shift is 0 too, so both halves are the byte itself.
std::uint8_t rotate_right(std::uint8_t byte, int count)
{
    return static_cast<std::uint8_t>((byte >> count) | (byte << ((8 - count) & 7)));
}

std::uint8_t fill(bool bit) { return bit ? 0xFF : 0x00; }

// One plane's new byte, step by step.
std::uint8_t reference_plane(const Registers& r, int plane, std::uint8_t cpu, std::uint8_t latch)
{
    // Data Rotate packs two fields, the count in bits 0-2 and the function in bits 3-4: 1Bh is
    // rotate 3 with XOR.
    const int rotate = r.data_rotate & 0x07;
    const int function = (r.data_rotate >> 3) & 0x03;
    const auto combine = [&](std::uint8_t data) -> std::uint8_t {
        switch (function) {
        case 0: return data;
        case 1: return data & latch;
        case 2: return data | latch;
        default: return data ^ latch;
        }
    };
    // Bits set in the mask come from the data, the rest from the latch: data FFh, latch 33h and
    // mask 0Fh give 3Fh.
    const auto masked = [&](std::uint8_t data, std::uint8_t mask) {
        return static_cast<std::uint8_t>((data & mask) | (latch & ~mask));
    };
    const bool set_reset_bit = (r.set_reset >> plane) & 1;
    switch (r.write_mode) {
    case 0: {
        std::uint8_t data = rotate_right(cpu, rotate);
        // Set/Reset replaces the rotated CPU byte for this plane only; the function and Bit Mask
        // still apply to what replaces it.
        if ((r.enable_set_reset >> plane) & 1) {
            data = fill(set_reset_bit);
        }
        return masked(combine(data), r.bit_mask);
    }
    // Write mode 1 copies the latch whole: the CPU byte, rotate, function and Bit Mask have no
    // part in it.
    case 1: return latch;
    // Each plane takes one bit of the CPU byte, unrotated: 96h has low bits 0110, so planes 1 and
    // 2 get FFh and planes 0 and 3 get 00h before the function.
    case 2: return masked(combine(fill((cpu >> plane) & 1)), r.bit_mask);
    default:
        // Here the CPU byte is only a mask: 96h rotated by 3 is D2h, and with Bit Mask 5Ah leaves
        // 52h. The color comes from Set/Reset whether or not its enable bit is set.
        return masked(combine(fill(set_reset_bit)), static_cast<std::uint8_t>(rotate_right(cpu, rotate) & r.bit_mask));
    }
}

class WritePipeline : public ::testing::Test {
protected:
    // The latch source and the written cell are kept apart, so thousands of writes to the target
    // can share one load of the latches.
    static constexpr std::uint32_t LATCH_ADDRESS = A000;
    static constexpr std::uint32_t TARGET_ADDRESS = A000 + 1;

    void SetUp() override { planar_64k(vga); }

    // Puts the four plane bytes at the latch address and loads the latches.
    void load_latches(const Planes& latch)
    {
        // The plane writes below must store their bytes unchanged, but an earlier pass leaves its
        // last register combination behind, write mode 3 included.
        planar_64k(vga);
        for (int plane = 0; plane < 4; ++plane) {
            seq(vga, SEQ_MAP_MASK, static_cast<std::uint8_t>(1 << plane));
            vga.write_memory(LATCH_ADDRESS, latch[plane]);
        }
        // The read is made for its side effect of loading all four latches; the value returned
        // does not matter.
        vga.read_memory(LATCH_ADDRESS);
        for (int plane = 0; plane < 4; ++plane) {
            // The latches are packed with plane 0 in the low byte: 0Fh, 33h, 55h, C6h read as
            // C655330Fh.
            ASSERT_EQ((vga.latches() >> (8 * plane)) & 0xFF, latch[plane]);
        }
    }

    void program(const Registers& r)
    {
        gc(vga, GC_SET_RESET, r.set_reset);
        gc(vga, GC_ENABLE_SET_RESET, r.enable_set_reset);
        gc(vga, GC_DATA_ROTATE, r.data_rotate);
        // This writes the whole Graphics Mode register, so read mode 1 and odd/even are switched
        // off as well; a caller that wants them has to set them afterwards.
        gc(vga, GC_GRAPHICS_MODE, r.write_mode);
        gc(vga, GC_BIT_MASK, r.bit_mask);
        seq(vga, SEQ_MAP_MASK, r.map_mask);
    }

    // Writes cpu to the target and compares each plane with the reference;
    // target holds the reference's view of the cell before and after.
    ::testing::AssertionResult write_and_compare(const Registers& r, std::uint8_t cpu, const Planes& latch,
                                                 Planes& target)
    {
        vga.write_memory(TARGET_ADDRESS, cpu);
        for (int plane = 0; plane < 4; ++plane) {
            // A plane outside the Map Mask keeps its earlier expected byte and is still compared,
            // so a write that leaks into it is caught.
            if ((r.map_mask >> plane) & 1) {
                target[plane] = reference_plane(r, plane, cpu, latch[plane]);
            }
            // Looks at the plane directly, because a CPU read would reload the latches from the
            // target and spoil the writes that follow.
            const std::uint8_t got = vga.plane_byte(plane, TARGET_ADDRESS - A000);
            if (got != target[plane]) {
                return ::testing::AssertionFailure()
                       << "plane " << plane << " got " << int(got) << " want " << int(target[plane]) << " cpu "
                       << int(cpu) << " mode " << int(r.write_mode) << " rotate " << int(r.data_rotate) << " esr "
                       << int(r.enable_set_reset) << " sr " << int(r.set_reset) << " bit mask " << int(r.bit_mask)
                       << " map mask " << int(r.map_mask);
            }
        }
        return ::testing::AssertionSuccess();
    }

    pc::Vga vga;
};

// In the first set, planes 0-2 run through all eight bit combinations across the eight pixels; the
// second adds the extremes 00h and FFh.
constexpr Planes LATCHES[] = {{0x0F, 0x33, 0x55, 0xC6}, {0xA5, 0x00, 0xFF, 0x3C}};

TEST_F(WritePipeline, MatchesReferenceOverAllRegisterCombinations)
{
    constexpr std::uint8_t BIT_MASKS[] = {0x00, 0xFF, 0x5A, 0x81};
    constexpr std::uint8_t BYTES[] = {0x00, 0xFF, 0x01, 0x80, 0x96, 0x3C};
    // Starts as zeros to match a new VGA's memory and is carried across both latch sets, so
    // load_latches must leave the target cell alone.
    Planes target{};
    for (const Planes& latch : LATCHES) {
        load_latches(latch);
        for (int write_mode = 0; write_mode < 4; ++write_mode) {
            for (int data_rotate = 0; data_rotate < 32; ++data_rotate) {
                // One counter covers both registers: 5Ch means Enable Set/Reset 5 and Set/Reset
                // Ch.
                for (int set_reset_pair = 0; set_reset_pair < 256; ++set_reset_pair) {
                    for (std::uint8_t bit_mask : BIT_MASKS) {
                        for (int map_mask = 0; map_mask < 16; ++map_mask) {
                            const Registers r{.set_reset = static_cast<std::uint8_t>(set_reset_pair & 0x0F),
                                              .enable_set_reset = static_cast<std::uint8_t>(set_reset_pair >> 4),
                                              .data_rotate = static_cast<std::uint8_t>(data_rotate),
                                              .write_mode = static_cast<std::uint8_t>(write_mode),
                                              .bit_mask = bit_mask,
                                              .map_mask = static_cast<std::uint8_t>(map_mask)};
                            program(r);
                            for (std::uint8_t cpu : BYTES) {
                                ASSERT_TRUE(write_and_compare(r, cpu, latch, target));
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST_F(WritePipeline, MatchesReferenceOverAllBytesAndBitMasks)
{
    constexpr std::uint8_t ROTATIONS[] = {0, 3, 7};
    const Planes& latch = LATCHES[0];
    load_latches(latch);
    Planes target{};
    for (int write_mode = 0; write_mode < 4; ++write_mode) {
        for (int function = 0; function < 4; ++function) {
            for (std::uint8_t rotation : ROTATIONS) {
                for (int bit_mask = 0; bit_mask < 256; ++bit_mask) {
                    // These two values give the planes every pairing of enable and color: plane 0
                    // enabled with 0, plane 1 disabled with 0, plane 2 enabled with 1, plane 3
                    // disabled with 1.
                    const Registers r{.set_reset = 0x0C,
                                      .enable_set_reset = 0x05,
                                      .data_rotate = static_cast<std::uint8_t>(rotation | (function << 3)),
                                      .write_mode = static_cast<std::uint8_t>(write_mode),
                                      .bit_mask = static_cast<std::uint8_t>(bit_mask),
                                      .map_mask = 0x0F};
                    program(r);
                    for (int cpu = 0; cpu < 256; ++cpu) {
                        ASSERT_TRUE(write_and_compare(r, static_cast<std::uint8_t>(cpu), latch, target));
                    }
                }
            }
        }
    }
}

// Register states for the mixed sequence: the first two open the direct
// path (one plane, Bit Mask FFh, read mode 0), the others each close it in
// one way.
struct PathState {
    const char* name;
    Registers write;
    std::uint8_t read_map = 0;
    bool color_compare = false;
    bool odd_even = false;
    bool wide_window = false;  // A0000h-BFFFFh, where the upper 64 KiB wrap onto the planes
};

// In the second row, enable 0Bh covers planes 0, 1 and 3 while only plane 2 is written, so
// Set/Reset is on but cannot affect the result.
const PathState PATH_STATES[] = {
    {"direct, plane 1", {.map_mask = 0x02}, 1},
    {"direct, plane 2, Set/Reset on others", {.set_reset = 0x0F, .enable_set_reset = 0x0B, .map_mask = 0x04}, 3},
    {"bit mask", {.bit_mask = 0x0F, .map_mask = 0x02}, 1},
    {"two planes", {.map_mask = 0x03}, 0},
    {"set/reset on the plane", {.set_reset = 0x02, .enable_set_reset = 0x02, .map_mask = 0x02}, 2},
    {"rotate and xor", {.data_rotate = 0x1B, .map_mask = 0x08}, 3},
    {"write mode 1: latches", {.write_mode = 1, .map_mask = 0x0F}, 0},
    {"read mode 1", {.map_mask = 0x01}, 0, true},
    {"odd/even", {.map_mask = 0x02}, 1, false, true},
    {"direct, 128 KiB window", {.map_mask = 0x08}, 2, false, false, true},
};

TEST_F(WritePipeline, SwitchesIntoAndOutOfTheDirectPathMidSequence)
{
    constexpr std::uint8_t COMPARE_VALUE = 0x05;
    constexpr std::uint8_t DONT_CARE = 0x0B;
    constexpr int CELLS = 8;
    // Memory and latches are modeled apart from the registers and outlive each state change, so a
    // write may combine with latches loaded under another state.
    std::array<Planes, CELLS> memory{};
    Planes latch{};
    gc(vga, GC_COLOR_COMPARE, COMPARE_VALUE);
    gc(vga, GC_COLOR_DONT_CARE, DONT_CARE);
    const PathState* state = &PATH_STATES[0];
    const auto enter = [&](const PathState& s) {
        state = &s;
        program(s.write);
        gc(vga, GC_READ_MAP_SELECT, s.read_map);
        // Must follow program(), which writes this register with the write mode alone; bit 3 adds
        // read mode 1 and bit 4 odd/even.
        gc(vga, GC_GRAPHICS_MODE,
           static_cast<std::uint8_t>(s.write.write_mode | (s.color_compare ? 0x08 : 0) | (s.odd_even ? 0x10 : 0)));
        seq(vga, SEQ_MEMORY_MODE, s.odd_even ? 0x02 : 0x06);
        gc(vga, GC_MISCELLANEOUS, s.wide_window ? 0x01 : 0x05);
    };
    enter(*state);

    // A fixed seed makes the sequence repeatable, so the step number in a failure message leads
    // back to the same access. The high half is used because the low bits of such a generator
    // repeat quickly.
    std::uint32_t lcg = 12345;
    const auto next = [&lcg](std::uint32_t n) {
        lcg = lcg * 1103515245u + 12345u;
        return (lcg >> 16) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        const auto cell = static_cast<int>(next(CELLS));
        // One address in four is in the window's upper 64 KiB.
        const bool upper = next(4) == 0;
        const std::uint32_t address = A000 + (upper ? 0x10000u : 0u) + static_cast<std::uint32_t>(cell);
        const bool mapped = !upper || state->wide_window;
        const std::uint64_t generation = vga.display_generation();
        switch (next(8)) {
        case 0: enter(PATH_STATES[next(std::size(PATH_STATES))]); break;
        case 1:
        case 2:
        case 3: {
            // Odd/even sends even addresses to planes 0 and 2 and odd ones
            // to 1 and 3, and reads the plane of the address's parity.
            const std::uint8_t got = vga.read_memory(address);
            // An access outside the window reads FFh and must leave the latches alone, so the
            // model's latch is not updated either.
            if (!mapped) {
                ASSERT_EQ(got, 0xFF) << state->name << " step " << step;
                break;
            }
            // A mapped read loads all four latches, whichever plane or comparison supplies the
            // returned byte.
            latch = memory[static_cast<std::size_t>(cell)];
            std::uint8_t want = latch[state->odd_even ? (state->read_map & 2) | (cell & 1) : state->read_map];
            if (state->color_compare) {
                want = 0xFF;
                for (int plane = 0; plane < 4; ++plane) {
                    if ((DONT_CARE >> plane) & 1) {
                        // Keeps a pixel's bit only where the plane equals its compare bit. Plane 2
                        // is ignored; latches 0Fh, 33h and C6h in planes 0, 1 and 3 leave 0Fh,
                        // then 0Ch, then 08h.
                        want &= static_cast<std::uint8_t>(~(latch[plane] ^ fill((COMPARE_VALUE >> plane) & 1)));
                    }
                }
            }
            ASSERT_EQ(got, want) << state->name << " step " << step;
            break;
        }
        default: {
            const auto cpu = static_cast<std::uint8_t>(next(256));
            vga.write_memory(address, cpu);
            Planes& target = memory[static_cast<std::size_t>(cell)];
            const Planes before = target;
            for (int plane = 0; plane < 4 && mapped; ++plane) {
                const bool parity_ok = !state->odd_even || (plane & 1) == (cell & 1);
                if (((state->write.map_mask >> plane) & 1) && parity_ok) {
                    target[plane] = reference_plane(state->write, plane, cpu, latch[plane]);
                }
            }
            // The generation has to move exactly when a stored byte changes: writing the same
            // value again, or writing outside the window, must leave it as it was.
            EXPECT_EQ(vga.display_generation() != generation, target != before) << state->name << " step " << step;
            break;
        }
        }
        // Runs after register changes too, which must disturb neither latches nor memory. Only the
        // drawn cell is compared, so a stray write elsewhere shows when that cell is drawn later.
        for (int plane = 0; plane < 4; ++plane) {
            ASSERT_EQ((vga.latches() >> (8 * plane)) & 0xFF, latch[plane]) << state->name << " step " << step;
            ASSERT_EQ(vga.plane_byte(plane, static_cast<std::uint16_t>(cell)),
                      memory[static_cast<std::size_t>(cell)][plane])
                << state->name << " plane " << plane << " step " << step;
        }
    }
}

}  // namespace
