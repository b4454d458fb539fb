// RAVIK.SYS, the kernel of the sign's boot disk: a small DOS of its own,
// just large enough for the sign.  The boot sector has loaded it and
// handed it the drive; from here it reads the disk's FAT12 file system,
// keeps conventional memory as DOS keeps it, answers INT 20h and the
// INT 21h functions the sign, DOSVFONT and the test helpers call, and runs
// the start file AUTOEXEC.BAT, which loads DOSVFONT and shows the sign.
//
// The kernel lives in one segment at 0070h, code, data and stack; the
// first memory control block follows it, and programs get the memory from
// there to the top of conventional memory.

#include <stdint.h>

#include "programs/bootdisk/bios.h"
#include "programs/bootdisk/boot_parameters.h"
#include "programs/bootdisk/console.h"
#include "programs/bootdisk/fat12.h"
#include "programs/bootdisk/host_port.h"
#include "programs/bootdisk/linear_memory.h"
#include "programs/bootdisk/memory_blocks.h"
#include "programs/bootdisk/start_file.h"
#include "programs/bootdisk/stop.h"
#include "ravik_version.h"

// From the linker script and dos_entry.asm.
extern "C" char __kernel_end[];
extern "C" char int20_entry[];
extern "C" char int21_entry[];

enum : uint16_t {
    INTERRUPT_VECTOR_BYTES = 4,
    KIB_PARAGRAPHS = 1024 / PARAGRAPH_BYTES,
};
enum : uint8_t {
    DOS_TERMINATE_INTERRUPT = 0x20,
    DOS_INTERRUPT = 0x21,
};

static void set_vector(uint8_t interrupt, const char* handler)
{
    const uint32_t vector = (uint32_t)interrupt * INTERRUPT_VECTOR_BYTES;
    asm volatile("cli");
    linear_write_word(vector, (uint16_t)(uintptr_t)handler);
    linear_write_word(vector + 2, KERNEL_SEGMENT);
    asm volatile("sti");
}

extern "C" [[noreturn]] void kernel_main(uint8_t drive)
{
    bios_set_video_mode(VIDEO_MODE_TEXT);
    host_detect();
    host_kernel_started(RAVIK_VERSION);
    console_write_text("RAVIK.SYS " RAVIK_VERSION "\r\n");

    boot_parameters.drive_number = drive;
    switch (volume_mount(boot_parameters)) {
    case MountError::none: break;
    case MountError::unreadable: stop("The disk's FAT or root directory cannot be read.");
    case MountError::unsupported: stop("The disk's boot sector is damaged: it describes no FAT12 disk.");
    }

    const uint16_t first_free =
        (uint16_t)(KERNEL_SEGMENT + ((uintptr_t)__kernel_end + PARAGRAPH_BYTES - 1) / PARAGRAPH_BYTES);
    memory_init(first_free, (uint16_t)(bios_memory_kib() * KIB_PARAGRAPHS));
    set_vector(DOS_TERMINATE_INTERRUPT, int20_entry);
    set_vector(DOS_INTERRUPT, int21_entry);

    run_start_file();
}
