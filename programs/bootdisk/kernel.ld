/* RAVIK.SYS: one segment at 0070h, entered at offset 0.  The file holds
   code, constants and initialised data; the BSS and the stack follow in
   the same segment and take no room on the disk. */
ENTRY(_start)

STACK_BYTES = 4096;
/* The boot sector loads the file below 7000h, where its own stack starts
   (boot_sector.asm). */
KERNEL_LINEAR = 0x700;
FILE_LIMIT = 0x7000 - KERNEL_LINEAR;

SECTIONS
{
    . = 0;
    .text : {
        KEEP(*(.text.entry))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __file_end = .;
    .bss (NOLOAD) : {
        . = ALIGN(16);
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(16);
        __bss_end = .;
        . += STACK_BYTES;
        __stack_top = .;
        __kernel_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(__file_end <= FILE_LIMIT, "RAVIK.SYS is too large for the boot sector to load")
/* Below the first 64 KiB boundary of physical memory, a DMA transfer into
   any of the kernel's buffers stays within one DMA page (disk.cpp). */
ASSERT(KERNEL_LINEAR + __kernel_end <= 0x10000, "the kernel crosses the first 64 KiB boundary")
