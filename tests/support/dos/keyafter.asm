; KEYAFTER.COM: puts a key into the BIOS keyboard buffer after a number of
; BIOS waits, so that a program under test ends at a known step.
;
;   KEYAFTER n kkkk   arm: after the n-th INT 15h AH=86h call from now, the
;                     key word kkkk (hex: scan code, then ASCII; ASCII 00 for
;                     an extended key) goes into the buffer.  The first use
;                     stays resident; later ones re-arm the resident copy.
;   KEYAFTER          prints, in decimal, how many AH=86h calls the resident
;                     copy has seen since it was last armed.
;
; The BIOS keyboard buffer is a ring of 16 words at 0040:001Eh; the word at
; 0040:001Ah is where the next key is read (head), 0040:001Ch where the next
; one is stored (tail).  It is full when one more word would make the tail
; equal the head.

        cpu     386
        org     100h

BIOS_DATA       equ 40h
KB_HEAD         equ 1Ah
KB_TAIL         equ 1Ch
KB_BUFFER       equ 1Eh
KB_BUFFER_END   equ 3Eh

        jmp     main

; ---- resident part: found by a later run through the INT 15h vector
signature       db  'KEYAFTER'
SIGNATURE_BYTES equ $ - signature
old_int15       dd  0
target          dd  0
seen            dd  0
key             dw  0

int15:
        cmp     ah, 86h
        jne     .chain
        inc     dword [cs:seen]
        push    eax
        mov     eax, [cs:seen]
        cmp     eax, [cs:target]
        pop     eax
        jne     .chain
        push    ds
        push    ax
        push    bx
        mov     ax, BIOS_DATA
        mov     ds, ax
        mov     bx, [KB_TAIL]
        mov     ax, [cs:key]
        mov     [bx], ax
        add     bx, 2
        cmp     bx, KB_BUFFER_END
        jb      .no_wrap
        mov     bx, KB_BUFFER
.no_wrap:
        cmp     bx, [KB_HEAD]
        je      .full
        mov     [KB_TAIL], bx
.full:
        pop     bx
        pop     ax
        pop     ds
.chain:
        jmp     far [cs:old_int15]
resident_end:

; ---- transient part
main:
        mov     si, 81h
        call    skip_spaces
        cmp     byte [si], 0Dh
        je      report

        call    read_decimal            ; EAX = n
        jc      usage
        mov     [target], eax
        call    skip_spaces
        call    read_hex_word           ; AX = key
        jc      usage
        mov     [key], ax
        call    skip_spaces
        cmp     byte [si], 0Dh
        jne     usage

        call    find_resident
        jne     install
        ; ES = the resident copy: re-arm it.  Interrupts are off so that no
        ; wait sees a half-written target.
        cli
        mov     eax, [target]
        mov     [es:target], eax
        mov     ax, [key]
        mov     [es:key], ax
        mov     dword [es:seen], 0
        sti
        mov     ax, 4C00h
        int     21h

%include "resident.inc"

install:
        hook_vector 15
        free_environment
        stay_resident resident_end

report:
        call    find_resident
        jne     not_resident
        mov     eax, [es:seen]
        mov     di, number_end
        mov     ebx, 10
.digit:
        xor     edx, edx
        div     ebx
        add     dl, '0'
        dec     di
        mov     [di], dl
        test    eax, eax
        jnz     .digit
        mov     dx, di
        mov     cx, number_end + 2
        sub     cx, di
        mov     bx, 1
        mov     ah, 40h
        int     21h
        mov     ax, 4C00h
        int     21h

not_resident:
        mov     dx, not_resident_text
        mov     cx, NOT_RESIDENT_BYTES
        jmp     fail
usage:
        mov     dx, usage_text
        mov     cx, USAGE_BYTES
fail:
        mov     bx, 2
        mov     ah, 40h
        int     21h
        mov     ax, 4C01h
        int     21h

; ZF set and ES = its segment when a copy of this program owns INT 15h.
find_resident:
        push    si
        mov     ax, 3515h
        int     21h
        mov     si, signature
        mov     di, si
        mov     cx, SIGNATURE_BYTES
        repe cmpsb
        pop     si
        ret

skip_spaces:
        cmp     byte [si], ' '
        je      .next
        cmp     byte [si], 9
        jne     .done
.next:
        inc     si
        jmp     skip_spaces
.done:
        ret

; Decimal digits at SI into EAX; CF set when there are none.
read_decimal:
        xor     eax, eax
        xor     ecx, ecx
        mov     bx, si
.loop:
        mov     cl, [si]
        sub     cl, '0'
        cmp     cl, 9
        ja      .end
        imul    eax, eax, 10
        add     eax, ecx
        inc     si
        jmp     .loop
.end:
        cmp     si, bx
        je      .none
        clc
        ret
.none:
        stc
        ret

; Four hex digits at SI into AX; CF set when they are not there.
read_hex_word:
        xor     ax, ax
        mov     cx, 4
.loop:
        mov     dl, [si]
        or      dl, 20h                 ; lower case letters
        sub     dl, '0'
        cmp     dl, 9
        jbe     .digit
        sub     dl, 'a' - '0'
        cmp     dl, 5
        ja      .bad
        add     dl, 10
.digit:
        shl     ax, 4
        or      al, dl
        inc     si
        loop    .loop
        clc
        ret
.bad:
        stc
        ret

not_resident_text       db 'KEYAFTER is not resident', 13, 10
NOT_RESIDENT_BYTES      equ $ - not_resident_text
usage_text      db 'usage: KEYAFTER [n kkkk]', 13, 10
USAGE_BYTES     equ $ - usage_text
number          times 10 db 0
number_end      db 13, 10
