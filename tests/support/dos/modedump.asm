; MODEDUMP.COM mm: sets video mode mm (two hex digits) through the video
; BIOS (INT 10h AH=00h) and writes what the BIOS left in the VGA:
;   REGS.BIN     Miscellaneous Output, sequencer registers 00h-04h, CRTC
;                registers 00h-18h, graphics registers 00h-08h, attribute
;                registers 00h-14h, the DAC pixel mask: 62 bytes;
;   TEXT.BIN     the 32 KiB at B8000h as a program reads them in the mode
;                set, for a text mode;
;   PLANES.BIN, PALETTE.BIN and DAC.BIN as vga_dump.inc writes them, the
;   planes read with the memory mapped at A0000h for 64 KiB and odd/even
;   addressing off, whatever the mode maps; the two graphics registers are
;   put back afterwards.
; Exit code 1 when mm is no hex number.
        cpu 386
        org 100h

VGA_MISC_OUTPUT_READ    equ 3CCh
VGA_SEQUENCER_INDEX     equ 3C4h
VGA_CRTC_INDEX          equ 3D4h
VGA_DAC_PEL_MASK        equ 3C6h
GC_MISCELLANEOUS        equ 06h
GC_GRAPHICS_MODE_ODD_EVEN equ 10h
GC_MISC_MAP_AND_CHAIN   equ 0Eh         ; memory map bits 2-3, chain odd/even bit 1
GC_MISC_MAP_A0000_64K   equ 04h
SEQUENCER_REGISTERS     equ 5
CRTC_REGISTERS          equ 19h
GC_REGISTERS            equ 9
AC_REGISTERS            equ 15h
TEXT_SEGMENT            equ 0B800h
TEXT_BYTES              equ 8000h
REGS_BYTES              equ 1 + SEQUENCER_REGISTERS + CRTC_REGISTERS + GC_REGISTERS + AC_REGISTERS + 1

start:
        mov si, 81h
.skip:
        lodsb
        cmp al, ' '
        je .skip
        call hex_digit
        jc fail
        mov ah, al
        shl ah, 4
        lodsb
        call hex_digit
        jc fail
        or al, ah
        xor ah, ah
        int 10h

        mov di, regs
        cld
        mov dx, VGA_MISC_OUTPUT_READ
        in al, dx
        stosb
        mov dx, VGA_SEQUENCER_INDEX
        mov cx, SEQUENCER_REGISTERS
        call read_indexed
        mov dx, VGA_CRTC_INDEX
        mov cx, CRTC_REGISTERS
        call read_indexed
        mov dx, VGA_GC_INDEX
        mov cx, GC_REGISTERS
        call read_indexed
        ; Each attribute register read with the index's bit 5 clear, after
        ; a read of input status 1 has put the flip-flop back to index.
        cli
        xor bl, bl
.attribute:
        mov dx, VGA_INPUT_STATUS_1
        in al, dx
        mov dx, VGA_ATTRIBUTE_INDEX
        mov al, bl
        out dx, al
        inc dx
        in al, dx
        stosb
        inc bl
        cmp bl, AC_REGISTERS
        jb .attribute
        mov dx, VGA_INPUT_STATUS_1
        in al, dx
        mov dx, VGA_ATTRIBUTE_INDEX
        mov al, AC_PALETTE_ADDRESS_SOURCE
        out dx, al
        sti
        mov dx, VGA_DAC_PEL_MASK
        in al, dx
        stosb

        mov ah, 3Ch
        xor cx, cx
        mov dx, regs_name
        int 21h
        jc .regs_done
        mov bx, ax
        mov ah, 40h
        mov cx, REGS_BYTES
        mov dx, regs
        int 21h
        mov ah, 3Eh
        int 21h
.regs_done:

        mov ah, 3Ch
        xor cx, cx
        mov dx, text_name
        int 21h
        jc .text_done
        mov bx, ax
        push ds
        mov ax, TEXT_SEGMENT
        mov ds, ax
        mov ah, 40h
        mov cx, TEXT_BYTES
        xor dx, dx
        int 21h
        pop ds
        mov ah, 3Eh
        int 21h
.text_done:

        ; The planes at A0000h, one after another: the memory map and odd/
        ; even off while they are dumped.
        mov dx, VGA_GC_INDEX
        mov al, GC_MISCELLANEOUS
        out dx, al
        inc dx
        in al, dx
        mov [saved_misc], al
        and al, ~GC_MISC_MAP_AND_CHAIN
        or al, GC_MISC_MAP_A0000_64K
        out dx, al
        dec dx
        mov al, GC_GRAPHICS_MODE
        out dx, al
        inc dx
        in al, dx
        mov [saved_graphics_mode], al
        and al, ~GC_GRAPHICS_MODE_ODD_EVEN
        out dx, al
        call dump_vga
        mov dx, VGA_GC_INDEX
        mov al, GC_GRAPHICS_MODE
        mov ah, [saved_graphics_mode]
        out dx, ax
        mov al, GC_MISCELLANEOUS
        mov ah, [saved_misc]
        out dx, ax
        mov ax, 4C00h
        int 21h

fail:
        mov ax, 4C01h
        int 21h

; DX = index port, CX = count: registers 0 to CX - 1 to ES:DI.
read_indexed:
        xor bl, bl
.next:
        mov al, bl
        out dx, al
        inc dx
        in al, dx
        dec dx
        stosb
        inc bl
        loop .next
        ret

; AL = an ASCII hex digit: its value, or CF.
hex_digit:
        cmp al, '0'
        jb .bad
        cmp al, '9'
        jbe .decimal
        or al, 20h                      ; 'A'-'F' as 'a'-'f'
        cmp al, 'a'
        jb .bad
        cmp al, 'f'
        ja .bad
        sub al, 'a' - 10
        clc
        ret
.decimal:
        sub al, '0'
        clc
        ret
.bad:
        stc
        ret

%include "vga_dump.inc"

regs_name               db "REGS.BIN", 0
text_name               db "TEXT.BIN", 0
saved_misc              db 0
saved_graphics_mode     db 0
regs:                   times REGS_BYTES db 0
dump_buffer:
