; The kernel's first instructions, at offset 0 of RAVIK.SYS: the boot
; sector jumps here with CS = 0070h and DL = the boot drive.
;
; The kernel is 386 code, as the sign is, so an older processor is told so
; by 8086 code before any 386 instruction.  Then the head of the boot
; sector, with the disk's layout, is copied while it is still at 7C00h (the
; BSS and the stack may cover it), the stack is put above the BSS with
; ESP's upper half zero, as the compiled code addresses it through all 32
; bits, the BSS is cleared, and kernel_main(drive) starts.

        bits    16

BOOT_SECTOR             equ 7C00h
BOOT_PARAMETERS_BYTES   equ 62          ; boot_parameters.h
BIOS_VIDEO              equ 10h
VIDEO_TELETYPE          equ 0Eh
; FLAGS bits 12 to 15: an 8086 keeps them set, a 286 in real mode keeps 12
; to 14 clear; a 386 lets a program change them.
FLAGS_HIGH_BITS         equ 0F000h
FLAGS_IOPL_NT           equ 7000h

        section .text.entry progbits alloc exec nowrite align=1
        global  _start
        extern  kernel_main
        extern  __bss_start
        extern  __bss_end
        extern  __stack_top

_start:
        cpu     8086
        pushf
        pop     ax
        and     ax, ~FLAGS_HIGH_BITS
        push    ax
        popf
        pushf
        pop     ax
        and     ax, FLAGS_HIGH_BITS
        cmp     ax, FLAGS_HIGH_BITS
        je      not_386
        mov     ax, FLAGS_IOPL_NT
        push    ax
        popf
        pushf
        pop     ax
        test    ax, FLAGS_IOPL_NT
        jz      not_386

        cpu     386
        xor     ax, ax
        push    ax
        popf                                    ; interrupts off, the other flags clear
        mov     ax, cs
        mov     es, ax
        xor     si, si
        mov     ds, si
        mov     si, BOOT_SECTOR
        mov     di, boot_parameters
        mov     cx, BOOT_PARAMETERS_BYTES
        cld
        rep movsb
        mov     ds, ax
        mov     ss, ax
        mov     esp, __stack_top
        sti
        movzx   edx, dl
        mov     di, __bss_start
        mov     cx, __bss_end
        sub     cx, di
        xor     al, al
        rep stosb
        push    edx
        call    dword kernel_main

not_386:
        cpu     8086
        push    cs
        pop     ds
        mov     si, needs_386
.character:
        lodsb
        test    al, al
        jz      .halt
        mov     ah, VIDEO_TELETYPE
        xor     bx, bx
        int     BIOS_VIDEO
        jmp     .character
.halt:
        sti
        hlt
        jmp     .halt

needs_386       db 'The sign needs a 386 or later.', 13, 10, 0

        section .data
        global  boot_parameters
boot_parameters:
        times BOOT_PARAMETERS_BYTES db 0
