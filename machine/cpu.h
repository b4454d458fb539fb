// The processor's own operations that the VGA code needs: port input and
// output, the interrupt flag, and nothing else.  On a real PC each one is a
// single instruction (IN, OUT, CLI, STI).
#pragma once

#include <stdint.h>

uint8_t port_read_byte(uint16_t port);
void port_write_byte(uint16_t port, uint8_t value);
// One 16-bit OUT: the low byte goes to port, the high byte to port + 1.
void port_write_word(uint16_t port, uint16_t value);

void disable_interrupts();
void enable_interrupts();
