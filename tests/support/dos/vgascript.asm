; VGASCRPT.COM: sets mode 12h, runs the register script SCRIPT.BIN (see
; vga_script.h) on the VGA, writes the byte of every logged read to
; READS.LOG and what the VGA then holds to PLANES.BIN, PALETTE.BIN and
; DAC.BIN (vga_dump.inc), sets mode 03h and ends.  Exit code 1 when the
; script cannot be read or memory is short, 2 on an unknown operation.
        cpu 386
        org 100h

OP_END          equ 00h
OP_OUT_BYTE     equ 01h
OP_OUT_WORD     equ 02h
OP_IN_LOGGED    equ 03h
OP_IN_UNLOGGED  equ 04h
OP_READ_LOGGED  equ 05h
OP_WRITE        equ 06h

; A .COM owns all conventional memory: the script goes in the 64 KiB after
; the program's segment, the log in the 64 KiB after that.
SCRIPT_SEGMENT_OFFSET   equ 1000h
LOG_SEGMENT_OFFSET      equ 2000h
MEMORY_NEEDED           equ 3000h
PSP_MEMORY_TOP          equ 02h

start:
        mov ax, cs
        add ax, MEMORY_NEEDED
        cmp ax, [PSP_MEMORY_TOP]
        ja fail
        mov ax, 0012h
        int 10h

        mov ax, 3D00h
        mov dx, script_name
        int 21h
        jc fail
        mov bx, ax
        mov ax, cs
        add ax, SCRIPT_SEGMENT_OFFSET
        push ds
        mov ds, ax
        xor dx, dx
        mov cx, 0FFFFh
        mov ah, 3Fh
        int 21h
        pop ds
        jc fail
        mov ah, 3Eh
        int 21h

        mov ax, cs
        add ax, LOG_SEGMENT_OFFSET
        mov es, ax
        add ax, SCRIPT_SEGMENT_OFFSET - LOG_SEGMENT_OFFSET
        mov fs, ax
        mov ax, 0A000h
        mov gs, ax
        xor si, si
        xor di, di
        cld

next:
        mov al, [fs:si]
        inc si
        cmp al, OP_END
        je done
        mov dx, [fs:si]                 ; port or offset
        add si, 2
        cmp al, OP_OUT_BYTE
        je .out_byte
        cmp al, OP_OUT_WORD
        je .out_word
        cmp al, OP_IN_LOGGED
        je .in_logged
        cmp al, OP_IN_UNLOGGED
        je .in_unlogged
        cmp al, OP_READ_LOGGED
        je .read_logged
        cmp al, OP_WRITE
        je .write
        mov al, 2
        jmp exit
.out_byte:
        mov al, [fs:si]
        inc si
        out dx, al
        jmp next
.out_word:
        mov ax, [fs:si]
        add si, 2
        out dx, ax
        jmp next
.in_logged:
        in al, dx
        stosb
        jmp next
.in_unlogged:
        in al, dx
        jmp next
.read_logged:
        mov bx, dx
        mov al, [gs:bx]
        stosb
        jmp next
.write:
        mov bx, dx
        mov al, [fs:si]
        inc si
        mov [gs:bx], al
        jmp next

done:
        push es
        pop ds
        mov ah, 3Ch
        xor cx, cx
        mov dx, log_name
        push ds
        push cs
        pop ds
        int 21h
        pop ds
        jc fail
        mov bx, ax
        mov cx, di
        xor dx, dx
        mov ah, 40h
        int 21h
        mov ah, 3Eh
        int 21h

        push cs
        pop ds
        push cs
        pop es
        call dump_vga
        mov ax, 0003h
        int 10h
        xor al, al
        jmp exit

fail:
        mov al, 1
exit:
        mov ah, 4Ch
        int 21h

script_name     db "SCRIPT.BIN", 0
log_name        db "READS.LOG", 0

%include "vga_dump.inc"

dump_buffer:
