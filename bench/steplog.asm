; STEPLOG.COM: stays resident and marks the sign's column steps on port E9h
; (QEMU's -debugcon, Bochs's port_e9_hack) for bench/boot_pcs.py: at each
; BIOS wait (INT 15h AH=86h), the sign's pause after a step, it writes 02h;
; before the first of them that finds a lit LED at the panel's right edge,
; 01h.  A lit LED is a set bit in plane 1 (panel/led_panel.cpp); the step
; draws the new glyph column into LED column 79 and the shift leaves a copy
; there, so the first scanline of each LED row at byte 79 tells.  The
; records of the boot disk's kernel hold no 01h or 02h in a run without
; files, so the bytes stand out in the stream.
        cpu 386
        org 100h

VGA_GC_INDEX            equ 3CEh
GC_READ_MAP_SELECT      equ 04h
LIT_PLANE               equ 1
DEBUG_PORT              equ 0E9h
MARK_FIRST_LIT          equ 01h
MARK_STEP               equ 02h
PLANE_SEGMENT           equ 0A000h
PANEL_RIGHT_EDGE        equ 160 * 80 + 79       ; scanline 160, byte 79
LED_ROW_BYTES           equ 8 * 80
LED_ROWS                equ 16

        jmp install

old_int15       dd 0
lit_seen        db 0

int15:
        cmp ah, 86h
        jne .chain
        push ax
        push dx
        cmp byte [cs:lit_seen], 0
        jne .step
        push bx
        push cx
        push si
        push ds
        mov dx, VGA_GC_INDEX
        in al, dx
        mov bl, al                      ; the index, put back below
        mov al, GC_READ_MAP_SELECT
        out dx, al
        inc dx
        in al, dx
        mov bh, al                      ; Read Map Select, put back below
        mov al, LIT_PLANE
        out dx, al
        mov ax, PLANE_SEGMENT
        mov ds, ax
        mov si, PANEL_RIGHT_EDGE
        mov cx, LED_ROWS
        xor ah, ah
.row:
        or ah, [si]
        add si, LED_ROW_BYTES
        loop .row
        mov al, bh
        out dx, al
        dec dx
        mov al, bl
        out dx, al
        pop ds
        pop si
        pop cx
        pop bx
        test ah, ah
        jz .step
        mov byte [cs:lit_seen], 1
        mov al, MARK_FIRST_LIT
        out DEBUG_PORT, al
.step:
        mov al, MARK_STEP
        out DEBUG_PORT, al
        pop dx
        pop ax
.chain:
        jmp far [cs:old_int15]
resident_end:

install:
        mov ax, 3515h
        int 21h
        mov [old_int15], bx
        mov [old_int15 + 2], es
        mov dx, int15
        mov ax, 2515h
        int 21h
        mov es, [2Ch]                   ; the environment: nothing resident reads it
        mov ah, 49h
        int 21h
        mov dx, (resident_end - $$ + 100h + 15) / 16
        mov ax, 3100h
        int 21h
