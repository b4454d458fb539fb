// The pause after each column step, in microseconds: 20000 unless the /w
// option sets it.  Set before the display loop, only read afterwards.
#pragma once

#include <stdint.h>

extern uint32_t column_delay;
