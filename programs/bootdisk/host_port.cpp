/*
 * Sends the kernel's console text and its event records to the host through one I/O port.
 * host_detect() sets the flag that each public sender checks first, so until it has run and found
 * the port they write nothing. Records begin in record(), and the callers append any further
 * fields right after it.
 */
#include "programs/bootdisk/host_port.h"

#include "programs/bootdisk/linear_memory.h"

enum : uint16_t { DEBUG_PORT = 0xE9 };
enum : uint8_t {
    DEBUG_PORT_ANSWER = 0xE9,
    HOST_ESCAPE = 0xFF,
    RECORD_KERNEL_STARTED = 'B',
    RECORD_PROGRAM_STARTED = 'S',
    RECORD_PROGRAM_ENDED = 'X',
    RECORD_FILE_CREATED = 'F',
    RECORD_FILE_WRITTEN = 'W',
};

static bool present;

static void out(uint8_t byte) { asm volatile("outb %b0, %w1" : : "a"(byte), "Nd"(DEBUG_PORT)); }

void host_detect()
{
    uint8_t answer;
    asm volatile("inb %w1, %b0" : "=a"(answer) : "Nd"(DEBUG_PORT));
    present = answer == DEBUG_PORT_ANSWER;
}

void host_console_byte(uint8_t byte)
{
    if (!present) {
        return;
    }
    // Doubled, so that the host does not take a text byte FFh for the start of a record.
    if (byte == HOST_ESCAPE) {
        out(HOST_ESCAPE);
    }
    out(byte);
}

static void text(const char* zero_ended)
{
    // The test follows the output, so the ending zero is sent too; an empty name sends just that
    // zero.
    do {
        out((uint8_t)*zero_ended);
    } while (*zero_ended++ != 0);
}

static void record(uint8_t letter, const char* name)
{
    out(HOST_ESCAPE);
    out(letter);
    text(name);
}

void host_kernel_started(const char* version)
{
    if (present) {
        record(RECORD_KERNEL_STARTED, version);
    }
}

void host_program_started(const char* name)
{
    if (present) {
        record(RECORD_PROGRAM_STARTED, name);
    }
}

void host_program_ended(const char* name, uint8_t how, uint8_t code)
{
    if (present) {
        record(RECORD_PROGRAM_ENDED, name);
        out(how);
        out(code);
    }
}

void host_file_created(const char* name)
{
    if (present) {
        record(RECORD_FILE_CREATED, name);
    }
}

void host_file_written(const char* name, uint32_t from, uint16_t count)
{
    if (!present) {
        return;
    }
    record(RECORD_FILE_WRITTEN, name);
    // Low byte first: a count of 1234h goes out as 34h, 12h. The count tells the host where the
    // data ends, so bytes FFh in it are not doubled.
    out((uint8_t)count);
    out((uint8_t)(count >> 8));
    // The bytes straight from where they are, one OUT each in a string
    // instruction, with DS on their segment for its duration.
    uint32_t si = from & (PARAGRAPH_BYTES - 1);
    uint32_t cx = count;
    // REP OUTSB changes SI and CX, hence the read-write operands. For from = 12345h, DS is 1234h
    // and SI starts at 5.
    asm volatile("pushw %%ds\n\tmovw %w2, %%ds\n\trep outsb\n\tpopw %%ds"
                 : "+S"(si), "+c"(cx)
                 : "r"((uint16_t)(from >> 4)), "d"(DEBUG_PORT)
                 : "memory");
}
