// DOS file handles.  0, 1 and 2 are standard input, output and error, the
// console; 3 and 4, DOS's auxiliary device and printer, are no devices
// here; files get 5 and up, as under DOS.  A file opened is one of the boot
// disk's, for reading; a file created goes to the host (host_port.h).
// Handles belong to the program that opened them and close when it ends.
#pragma once

#include <stdint.h>

#include "programs/bootdisk/dos_errors.h"
#include "programs/bootdisk/fat12.h"

enum : uint16_t { STANDARD_OUTPUT = 1 };

// Handles 0 to 2 the console again, and standard output not redirected.
void handles_reset_standard();

DosError handle_create(const char* name, uint16_t owner, uint16_t* handle);
DosError handle_open(const char* name, uint8_t access, uint16_t owner, uint16_t* handle);
DosError handle_close(uint16_t handle);
DosError handle_read(uint16_t handle, uint32_t to, uint16_t count, uint16_t* done);
DosError handle_write(uint16_t handle, uint32_t from, uint16_t count, uint16_t* done);
void handles_close_owned(uint16_t owner);

// Standard output into a file created on the host, as "> NAME" on a line
// of the start file asks, until handles_reset_standard().
DosError handles_redirect_output(const char* name);
