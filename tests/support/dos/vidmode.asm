; VIDMODE.COM: prints the current video mode, as INT 10h AH=0Fh reports it,
; in two hex digits and CR LF.

        cpu     8086
        org     100h

        mov     ah, 0Fh
        int     10h
        mov     ah, al
        mov     cl, 4
        shr     ah, cl
        and     al, 0Fh
        mov     bx, hex_digits
        xlat
        xchg    ah, al
        xlat
        mov     [text], ax
        mov     dx, text
        mov     cx, TEXT_BYTES
        mov     bx, 1
        mov     ah, 40h
        int     21h
        mov     ax, 4C00h
        int     21h

hex_digits      db '0123456789ABCDEF'
text            db '00', 13, 10
TEXT_BYTES      equ $ - text
