; VGADUMP.COM: stays resident and, whenever a program asks the video BIOS
; for mode 03h (INT 10h AX=0003h), first writes what the VGA holds to
; PLANES.BIN, PALETTE.BIN and DAC.BIN on the current drive (vga_dump.inc),
; then lets the previous handler set the mode.  So the picture a graphics
; program leaves behind is kept when it switches back to text on its way
; out.  Run again while it is resident, it ends at once: it stays once, and
; dumps once a mode set.
        cpu 386
        org 100h

start:
        jmp install

signature       db 'VGADUMP'
SIGNATURE_BYTES equ $ - signature
old_int10       dd 0

int10:
        cmp ax, 0003h
        jne .chain
        push ds
        push es
        push cs
        pop ds
        push cs
        pop es
        call dump_vga
        pop es
        pop ds
.chain:
        jmp far [cs:old_int10]

%include "vga_dump.inc"

dump_buffer:
resident_end    equ dump_buffer + DUMP_CHUNK

%include "resident.inc"

; Keeps the PSP, the handler and the buffer, unless the INT 10h vector
; already leads to a copy of this handler: the signature then stands at the
; same offset in the vector's segment.  INT 21h AH=35h returns it in ES:BX.
install:
        mov     ax, 3510h
        int     21h
        mov     si, signature
        mov     di, si
        mov     cx, SIGNATURE_BYTES
        cld
        repe cmpsb
        jne     .stay
        mov     ax, 4C00h
        int     21h
.stay:
        hook_vector 10
        free_environment
        stay_resident resident_end
