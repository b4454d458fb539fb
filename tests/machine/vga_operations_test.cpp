// The sign's palette and DAC sequences on a processor that records every
// port access and the interrupt flag it was made with: an interrupt handler
// that touched the attribute controller or the DAC in the middle would turn
// the flip-flop or the DAC index, so each sequence runs with interrupts off
// from its first port access to its last.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/cpu.h"
#include "machine/vga.h"

namespace {

struct PortAccess {
    bool write = false;
    std::uint16_t port = 0;
    std::uint8_t value = 0;
    bool interrupts_enabled = true;

    bool operator==(const PortAccess&) const = default;
};

std::vector<PortAccess> accesses;
bool interrupts_enabled = true;
// What the attribute data port answers.
constexpr std::uint8_t PALETTE_ENTRY = 0x39;

std::ostream& operator<<(std::ostream& out, const PortAccess& a)
{
    return out << (a.write ? "out " : "in ") << std::hex << a.port << " " << int(a.value)
               << (a.interrupts_enabled ? " STI" : " CLI");
}

class VgaOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        accesses.clear();
        interrupts_enabled = true;
    }
};

TEST_F(VgaOperations, PaletteReadRunsWithInterruptsOff)
{
    EXPECT_EQ(vga_read_palette_register(7), PALETTE_ENTRY);
    const std::vector<PortAccess> expected{
        {false, 0x3DA, 0, false},  // flip-flop to the index state
        {true, 0x3C0, 7, false},   // index, palette cut off from the screen
        {false, 0x3C1, PALETTE_ENTRY, false},
        {false, 0x3DA, 0, false},
        {true, 0x3C0, 0x20, false},  // palette back on the screen
    };
    EXPECT_EQ(accesses, expected);
    EXPECT_TRUE(interrupts_enabled);
}

TEST_F(VgaOperations, DacWriteRunsWithInterruptsOff)
{
    vga_write_dac(3, 63, 1, 2);
    const std::vector<PortAccess> expected{
        {true, 0x3C8, 3, false},
        {true, 0x3C9, 63, false},
        {true, 0x3C9, 1, false},
        {true, 0x3C9, 2, false},
    };
    EXPECT_EQ(accesses, expected);
    EXPECT_TRUE(interrupts_enabled);
}

}  // namespace

uint8_t port_read_byte(uint16_t port)
{
    const std::uint8_t value = port == 0x3C1 ? PALETTE_ENTRY : 0;
    accesses.push_back({false, port, value, interrupts_enabled});
    return value;
}

void port_write_byte(uint16_t port, uint8_t value) { accesses.push_back({true, port, value, interrupts_enabled}); }

void port_write_word(uint16_t port, uint16_t value)
{
    port_write_byte(port, static_cast<std::uint8_t>(value));
    port_write_byte(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

void disable_interrupts() { interrupts_enabled = false; }
void enable_interrupts() { interrupts_enabled = true; }
