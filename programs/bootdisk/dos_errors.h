// The error codes DOS gives back in AX, with the carry flag set.
#pragma once

#include <stdint.h>

enum class DosError : uint16_t {
    none = 0x00,
    file_not_found = 0x02,
    too_many_open_files = 0x04,
    access_denied = 0x05,
    invalid_handle = 0x06,
    memory_chain_damaged = 0x07,
    not_enough_memory = 0x08,
    invalid_block = 0x09,
    read_fault = 0x1E,
};
