// The speed option: /w or /W followed by a decimal number of microseconds.
#pragma once

#include <stdint.h>

// Sets column_delay when argument is a speed option; leaves it alone otherwise.
void parse_delay_option(const char* argument);

// Skips spaces and tabs, takes an optional sign and the decimal digits that
// follow, modulo 2^32; a "-" negates modulo 2^32.
uint32_t decimal_to_u32(const char* characters);
