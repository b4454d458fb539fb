; DOSVFONT.COM: the DOS/V font service (INT 10h AX=1800h) for a DOS that has
; no DOS/V, with the 16 x 16 patterns of the Linux build's font service.
;
; It goes resident with its whole font ROM and hooks INT 10h.  A request for
; a 16 x 16 pattern (AX=1800h, BX=0, DH=DL=16) with the code in CX is served
; here: the 32 bytes go to ES:SI, or nothing is written for a code the ROM
; does not have.  Every other call goes on to the previous handler as it came.
; Codes whose high byte is a single-byte character are drawn from two
; half-width patterns side by side, as the Linux service draws them.
;
; The ROM is about a quarter of a megabyte, four times what a .COM image may
; hold, so this is an MZ executable: DOS chooses its loader by the "MZ" at
; the start of the file, whatever the file's extension, and one file carries
; program and font together.  The installer comes last in the image, so that
; only the handler and the ROM stay in memory.
;
; Layout of the ROM: see pc/dosv/font_rom_layout.h.

        cpu     8086
        bits    16

HEADER_BYTES            equ 32
PARAGRAPH_BYTES         equ 16
PSP_PARAGRAPHS          equ 256 / PARAGRAPH_BYTES
PSP_ENVIRONMENT         equ 2Ch
STACK_BYTES             equ 256

READ_FONT_PATTERN       equ 1800h       ; AX
CELL_SIZE               equ 1010h       ; DH = width, DL = height
PATTERN_WORDS           equ 16
HALF_WIDTH_ROWS         equ 16

; The ROM's tables (pc/dosv/font_rom_layout.h).
NO_CLASS                equ 0FFh
HALF_WIDTH              equ 0FEh
BITMAP_BYTES            equ 24
LEAD_RECORD_BYTES       equ BITMAP_BYTES * 3    ; the bitmap and a word per byte of it

; ---------------------------------------------------------------------------
; The MZ header.  Sizes count from the file's start; the load module (what
; DOS copies into memory right after the PSP) begins after the header.
section header start=0

        db      'MZ'
        dw      FILE_BYTES % 512                        ; bytes in the last page
        dw      (FILE_BYTES + 511) / 512                ; 512-byte pages
        dw      0                                       ; relocations: none
        dw      HEADER_BYTES / PARAGRAPH_BYTES
        dw      STACK_BYTES / PARAGRAPH_BYTES           ; memory needed beyond the image
        dw      STACK_BYTES / PARAGRAPH_BYTES           ; and no more
        dw      INSTALLER_PARAGRAPH                     ; SS
        dw      INSTALLER_BYTES + STACK_BYTES           ; SP
        dw      0                                       ; checksum
        dw      install                                 ; IP
        dw      INSTALLER_PARAGRAPH                     ; CS
        dw      HEADER_BYTES                            ; relocation table
        dw      0                                       ; overlay
        times HEADER_BYTES - ($ - $$) db 0

; ---------------------------------------------------------------------------
; What stays in memory: its segment is PSP + 10h, its offsets start at 0.
section resident follows=header vstart=0

int10:
        pushf
        cmp     ax, READ_FONT_PATTERN
        jne     .previous
        cmp     dx, CELL_SIZE
        jne     .previous
        test    bx, bx
        jnz     .previous
        popf
        push    ds
        push    ax
        push    bx
        push    cx
        push    si
        push    di
        cld
        mov     di, si                          ; ES:DI: the caller's destination
        push    cs
        pop     ds
        mov     bl, ch
        xor     bh, bh
        mov     al, [byte_class + bx]
        cmp     al, HALF_WIDTH
        je      .half_widths
        cmp     al, NO_CLASS
        je      .done

        ; A double-byte code: AL is its lead's record.  The trail byte's place
        ; picks a bit of the record's bitmap; the pattern's number is the
        ; number of the bitmap byte's first pattern plus the set bits below.
        mov     ah, LEAD_RECORD_BYTES
        mul     ah
        add     ax, lead_records
        mov     si, ax
        mov     bl, cl
        mov     bl, [trail_place + bx]
        cmp     bl, NO_CLASS
        je      .done
        mov     al, bl
        and     al, 7
        mov     cl, 3
        shr     bl, cl                          ; BX: the bitmap byte
        mov     cl, al
        mov     ah, 1
        shl     ah, cl                          ; AH: the trail's bit
        mov     al, [si + bx]
        test    al, ah
        jz      .done
        dec     ah
        and     al, ah                          ; the places below it that have patterns
        shl     bx, 1
        mov     bx, [si + BITMAP_BYTES + bx]
.count:
        test    al, al
        jz      .copy
        shr     al, 1
        adc     bx, 0
        jmp     .count
.copy:
        shl     bx, 1                           ; a pattern is two paragraphs
        mov     ax, cs
        add     ax, (patterns - $$) / PARAGRAPH_BYTES
        add     ax, bx
        mov     ds, ax
        xor     si, si
        mov     cx, PATTERN_WORDS
        rep movsw
        jmp     .done

        ; High byte on the left, low byte on the right, row by row; the
        ; table's entry for a byte that is no single-byte character is blank.
.half_widths:
        mov     al, ch
        mov     ah, HALF_WIDTH_ROWS
        mul     ah
        add     ax, half_width
        mov     si, ax
        mov     al, cl
        mov     ah, HALF_WIDTH_ROWS
        mul     ah
        add     ax, half_width
        mov     bx, ax
        mov     cx, HALF_WIDTH_ROWS
.row:
        movsb
        mov     al, [bx]
        inc     bx
        stosb
        loop    .row

.done:
        pop     di
        pop     si
        pop     cx
        pop     bx
        pop     ax
        pop     ds
        iret

.previous:
        popf
        jmp     far [cs:previous_int10]

previous_int10:
        dd      0

tables:
        incbin  "font_rom_tables.bin"
byte_class      equ tables
trail_place     equ tables + 256
lead_records    equ tables + 512
half_width:
        incbin  "font_rom_half_width.bin"
        align   PARAGRAPH_BYTES, db 0
patterns:
        incbin  "font_rom_patterns.bin"
        align   PARAGRAPH_BYTES, db 0
resident_end:

RESIDENT_BYTES          equ resident_end - $$
RESIDENT_PARAGRAPHS     equ PSP_PARAGRAPHS + RESIDENT_BYTES / PARAGRAPH_BYTES

; ---------------------------------------------------------------------------
; The installer: run once, then given back to DOS with the stack after it.
section installer follows=resident align=16 vstart=0

INSTALLER_PARAGRAPH     equ RESIDENT_BYTES / PARAGRAPH_BYTES
FILE_BYTES              equ HEADER_BYTES + RESIDENT_BYTES + INSTALLER_BYTES

; A code every DOS/V font has.
PROBE_CODE              equ 82A0h       ; あ
PROBE_FILL              equ 0A5h

install:
        mov     bx, ds                          ; DOS starts an MZ program with DS = PSP
        push    cs
        pop     ds
        mov     [psp], bx

        ; Loaded twice, or on a DOS/V that has its own font: another service
        ; writes the probe, and this one is not needed.
        push    cs
        pop     es
        mov     si, probe
        mov     ax, READ_FONT_PATTERN
        xor     bx, bx
        mov     cx, PROBE_CODE
        mov     dx, CELL_SIZE
        int     10h
        push    cs
        pop     ds
        push    cs
        pop     es
        cld
        mov     di, probe
        mov     cx, PATTERN_WORDS * 2
        mov     al, PROBE_FILL
        repe scasb
        jne     .answered

        mov     ax, 3510h                       ; get vector 10h: ES:BX
        int     21h
        mov     ax, [psp]
        add     ax, PSP_PARAGRAPHS
        mov     ds, ax                          ; the resident part
        mov     [previous_int10], bx
        mov     [previous_int10 + 2], es
        mov     dx, int10
        mov     ax, 2510h                       ; set vector 10h: DS:DX
        int     21h

        push    cs
        pop     ds
        mov     dx, loaded
        mov     ah, 09h
        int     21h
        mov     ax, RESIDENT_PARAGRAPHS + 63
        mov     cl, 6
        shr     ax, cl                          ; KiB, rounded up
        call    print_decimal
        mov     dx, kib
        mov     ah, 09h
        int     21h

        ; The environment is a copy for this program alone; nothing reads it
        ; once the program stays.
        mov     es, [psp]
        mov     es, [es:PSP_ENVIRONMENT]
        mov     ah, 49h
        int     21h
        mov     es, [psp]
        mov     word [es:PSP_ENVIRONMENT], 0

        mov     dx, RESIDENT_PARAGRAPHS
        mov     ax, 3100h                       ; stay resident, exit code 0
        int     21h

.answered:
        mov     dx, not_needed
        mov     ah, 09h
        int     21h
        mov     ax, 4C01h
        int     21h

; AX in decimal to standard output.
print_decimal:
        mov     bx, 10
        xor     cx, cx
.divide:
        xor     dx, dx
        div     bx
        push    dx
        inc     cx
        test    ax, ax
        jnz     .divide
.digit:
        pop     dx
        add     dl, '0'
        mov     ah, 02h
        int     21h
        loop    .digit
        ret

psp:            dw 0
probe:          times PATTERN_WORDS * 2 db PROBE_FILL
loaded:         db 'DOSVFONT: 16 x 16 DOS/V font service resident, $'
kib:            db ' KiB.', 13, 10, '$'
not_needed:     db 'DOSVFONT: a DOS/V font service already answers INT 10h AX=1800h; not loaded.', 13, 10, '$'

        align   2, db 0
installer_end:
INSTALLER_BYTES         equ installer_end - $$
