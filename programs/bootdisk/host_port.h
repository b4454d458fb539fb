// What the kernel tells the machine it runs on, when that machine is an
// emulator: QEMU's debug console (-debugcon) and Bochs's port_e9_hack pass
// every byte written to port E9h out to the host, and give E9h back when
// the port is read.  On a real PC nothing answers there (a read of a port
// no card decodes gives FFh), so the kernel looks once at start and then
// writes nothing to it: the same kernel serves the emulators and a kiosk.
//
// The stream is the console's text, as the screen gets it, with records
// between.  A record starts with the byte FFh and a letter; a byte FFh of the
// text is sent as FFh FFh.  Names are DOS file names as "RAVIK.COM",
// ended by a zero byte; counts are little-endian.
//
//   FF 'B' version 00               the kernel has started
//   FF 'S' name 00                  a program of the start file starts
//   FF 'X' name 00 how code         it has ended: how 0 normally, 3 staying
//                                   resident (as INT 21h AH=4Dh tells it);
//                                   code its exit code
//   FF 'F' name 00                  a program has created a file, empty
//   FF 'W' name 00 count16 bytes    and written these bytes to its end
//
// The disk is only read, so a file a program creates (a test's dump of the
// VGA, a redirected standard output) exists only as these records.  On a
// PC without the port it is lost, as if it had been written to NUL.
#pragma once

#include <stdint.h>

void host_detect();

void host_console_byte(uint8_t byte);

void host_kernel_started(const char* version);
void host_program_started(const char* name);
void host_program_ended(const char* name, uint8_t how, uint8_t code);
void host_file_created(const char* name);
// count bytes at the linear address from.
void host_file_written(const char* name, uint32_t from, uint16_t count);
