; POWEROFF.COM: ends the emulator that a test boots the boot disk in, the
; last line of the test's AUTOEXEC.BAT.
;
; QEMU's isa-debug-exit device (-device isa-debug-exit,iobase=0xf4,iosize=4)
; ends QEMU when port F4h is written, with exit status (value << 1) | 1:
; here 1.  Bochs ends when the bytes of "Shutdown" reach port 8900h, one at
; a time.  Neither port is anything on the other emulator or on a real PC,
; where the program says so and ends with exit code 1.

        cpu     8086
        org     100h

QEMU_DEBUG_EXIT         equ 0F4h
BOCHS_SHUTDOWN          equ 8900h

        xor     al, al
        out     QEMU_DEBUG_EXIT, al
        mov     dx, BOCHS_SHUTDOWN
        mov     si, shutdown
        mov     cx, SHUTDOWN_BYTES
        cld
.byte:
        lodsb
        out     dx, al
        loop    .byte

        mov     dx, not_an_emulator
        mov     ah, 09h
        int     21h
        mov     ax, 4C01h
        int     21h

shutdown                db 'Shutdown'
SHUTDOWN_BYTES          equ $ - shutdown
not_an_emulator         db 'POWEROFF: this PC is neither QEMU nor Bochs.', 13, 10, '$'
