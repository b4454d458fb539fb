#include "machine/vga.h"

#include "ibm/vga_registers.h"
#include "machine/cpu.h"

void vga_write_gc(uint8_t index, uint8_t value) { port_write_word(VGA_GC_INDEX, (uint16_t)(index | (value << 8))); }

void vga_write_sequencer(uint8_t index, uint8_t value)
{
    port_write_word(VGA_SEQUENCER_INDEX, (uint16_t)(index | (value << 8)));
}

uint8_t vga_read_palette_register(uint8_t index)
{
    disable_interrupts();
    port_read_byte(VGA_INPUT_STATUS_1);           // flip-flop to index state
    port_write_byte(VGA_ATTRIBUTE_INDEX, index);  // bit 5 clear: palette off the screen
    uint8_t entry = port_read_byte(VGA_ATTRIBUTE_READ);
    port_read_byte(VGA_INPUT_STATUS_1);
    port_write_byte(VGA_ATTRIBUTE_INDEX, AC_PALETTE_ADDRESS_SOURCE);
    enable_interrupts();
    return entry;
}

void vga_write_dac(uint8_t entry, uint8_t red, uint8_t green, uint8_t blue)
{
    disable_interrupts();
    port_write_byte(VGA_DAC_WRITE_INDEX, entry);
    port_write_byte(VGA_DAC_DATA, red);
    port_write_byte(VGA_DAC_DATA, green);
    port_write_byte(VGA_DAC_DATA, blue);
    enable_interrupts();
}
