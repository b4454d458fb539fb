// INT 21h: the DOS functions that the sign, DOSVFONT and the test helpers
// call.  The entry (dos_entry.asm) saves the caller's registers and hands
// a copy of them here; what a function gives back it writes into that
// copy, which goes back over the caller's registers on the way out.  A
// function asked for that is not here gives AL = 0 and the carry flag, as
// DOS does for one it does not know, and returns.

#include <stdint.h>

#include "programs/bootdisk/console.h"
#include "programs/bootdisk/dos_errors.h"
#include "programs/bootdisk/file_handles.h"
#include "programs/bootdisk/linear_memory.h"
#include "programs/bootdisk/memory_blocks.h"
#include "programs/bootdisk/program_run.h"

// A 32-bit register of the caller's; DOS reads and writes its lower word.
struct Register {
    uint16_t word;
    uint16_t upper;
};

// The caller's registers in the order the entry pushed them: ES, DS, then
// PUSHAD's, then what INT pushed.
struct DosRegisters {
    uint16_t es;
    uint16_t ds;
    Register di, si, bp, sp, bx, dx, cx, ax;
    uint16_t ip, cs, flags;
};
static_assert(sizeof(DosRegisters) == 42, "dos_entry.asm copies 42 bytes");

enum : uint16_t {
    CARRY_FLAG = 0x0001,
    ZERO_FLAG = 0x0040,
    INTERRUPT_VECTOR_BYTES = 4,
    NAME_MOST_BYTES = 128,
};
enum : uint8_t {
    DOS_TERMINATE = 0x00,
    DOS_WRITE_CHARACTER = 0x02,
    DOS_DIRECT_CONSOLE = 0x06,
    DOS_WRITE_STRING = 0x09,
    DOS_SET_VECTOR = 0x25,
    DOS_STAY_RESIDENT = 0x31,
    DOS_GET_VECTOR = 0x35,
    DOS_CREATE = 0x3C,
    DOS_OPEN = 0x3D,
    DOS_CLOSE = 0x3E,
    DOS_READ = 0x3F,
    DOS_WRITE = 0x40,
    DOS_ALLOCATE = 0x48,
    DOS_FREE = 0x49,
    DOS_RESIZE = 0x4A,
    DOS_EXIT = 0x4C,
    // AH=06h with this in DL reads instead of writing.
    DIRECT_CONSOLE_INPUT = 0xFF,
    STRING_END = '$',
};

static uint8_t high(const Register& r) { return (uint8_t)(r.word >> 8); }
static uint8_t low(const Register& r) { return (uint8_t)r.word; }
static void set_low(Register& r, uint8_t value) { r.word = (uint16_t)((r.word & 0xFF00) | value); }

static void succeed(DosRegisters* r) { r->flags &= (uint16_t)~CARRY_FLAG; }

static void fail(DosRegisters* r, DosError error)
{
    r->ax.word = (uint16_t)error;
    r->flags |= CARRY_FLAG;
}

// AX as the result, or the error.
static void answer(DosRegisters* r, DosError error, uint16_t result)
{
    if (error == DosError::none) {
        r->ax.word = result;
        succeed(r);
    } else {
        fail(r, error);
    }
}

static DosError memory_dos_error(MemoryError error)
{
    switch (error) {
    case MemoryError::none: return DosError::none;
    case MemoryError::chain_damaged: return DosError::memory_chain_damaged;
    case MemoryError::not_enough: return DosError::not_enough_memory;
    default: return DosError::invalid_block;
    }
}

static void write_standard_output(uint8_t byte)
{
    uint16_t done = 0;
    handle_write(STANDARD_OUTPUT, kernel_address(&byte), 1, &done);
}

// The zero-terminated name at DS:DX, into the kernel's memory.
static const char* name_at(const DosRegisters* r)
{
    static char name[NAME_MOST_BYTES];
    const uint32_t from = linear_address(r->ds, r->dx.word);
    uint16_t i = 0;
    for (; i < NAME_MOST_BYTES - 1; ++i) {
        name[i] = (char)linear_read_byte(from + i);
        if (name[i] == 0) {
            break;
        }
    }
    name[i] = 0;
    return name;
}

static void direct_console(DosRegisters* r)
{
    if (low(r->dx) != DIRECT_CONSOLE_INPUT) {
        write_standard_output(low(r->dx));
        set_low(r->ax, low(r->dx));
        return;
    }
    uint8_t character = 0;
    if (console_poll(&character)) {
        r->flags &= (uint16_t)~ZERO_FLAG;
    } else {
        r->flags |= ZERO_FLAG;
    }
    set_low(r->ax, character);
}

static void write_string(DosRegisters* r)
{
    const uint32_t from = linear_address(r->ds, r->dx.word);
    for (uint16_t i = 0;; ++i) {
        const uint8_t byte = linear_read_byte(from + i);
        if (byte == STRING_END) {
            break;
        }
        write_standard_output(byte);
    }
    set_low(r->ax, STRING_END);
}

static void set_vector(const DosRegisters* r)
{
    const uint32_t vector = (uint32_t)low(r->ax) * INTERRUPT_VECTOR_BYTES;
    asm volatile("cli");
    linear_write_word(vector, r->dx.word);
    linear_write_word(vector + 2, r->ds);
    asm volatile("sti");
}

static void get_vector(DosRegisters* r)
{
    const uint32_t vector = (uint32_t)low(r->ax) * INTERRUPT_VECTOR_BYTES;
    r->bx.word = linear_read_word(vector);
    r->es = linear_read_word(vector + 2);
}

static void allocate(DosRegisters* r)
{
    uint16_t block = 0;
    uint16_t largest = 0;
    const MemoryError error = memory_allocate(r->bx.word, running_program(), &block, &largest);
    if (error == MemoryError::not_enough) {
        r->bx.word = largest;
    }
    answer(r, memory_dos_error(error), block);
}

static void resize(DosRegisters* r)
{
    uint16_t largest = 0;
    const MemoryError error = memory_resize(r->es, r->bx.word, &largest);
    if (error == MemoryError::not_enough) {
        r->bx.word = largest;
    }
    answer(r, memory_dos_error(error), r->ax.word);
}

extern "C" void dos_function(DosRegisters* r)
{
    uint16_t result = 0;
    DosError error = DosError::none;
    switch (high(r->ax)) {
    case DOS_TERMINATE: end_program(0);
    case DOS_WRITE_CHARACTER:
        write_standard_output(low(r->dx));
        set_low(r->ax, low(r->dx));
        return;
    case DOS_DIRECT_CONSOLE: direct_console(r); return;
    case DOS_WRITE_STRING: write_string(r); return;
    case DOS_SET_VECTOR: set_vector(r); return;
    case DOS_STAY_RESIDENT: stay_resident(r->dx.word, low(r->ax));
    case DOS_GET_VECTOR: get_vector(r); return;
    case DOS_CREATE: error = handle_create(name_at(r), running_program(), &result); break;
    case DOS_OPEN: error = handle_open(name_at(r), low(r->ax), running_program(), &result); break;
    case DOS_CLOSE:
        error = handle_close(r->bx.word);
        result = r->ax.word;
        break;
    case DOS_READ: error = handle_read(r->bx.word, linear_address(r->ds, r->dx.word), r->cx.word, &result); break;
    case DOS_WRITE: error = handle_write(r->bx.word, linear_address(r->ds, r->dx.word), r->cx.word, &result); break;
    case DOS_ALLOCATE: allocate(r); return;
    case DOS_FREE:
        error = memory_dos_error(memory_free(r->es));
        result = r->ax.word;
        break;
    case DOS_RESIZE: resize(r); return;
    case DOS_EXIT: end_program(low(r->ax));
    default:
        set_low(r->ax, 0);
        r->flags |= CARRY_FLAG;
        return;
    }
    answer(r, error, result);
}

// INT 20h: the end of a program, as INT 21h AH=00h.
extern "C" void dos_int20() { end_program(0); }
