; FONTASK.COM OUTPUT: asks INT 10h AX=1800h for every request in ASK.BIN and
; writes what came back to OUTPUT, for the font service tests to compare
; with the Linux build's font service.
;
; ASK.BIN: requests of 6 bytes: the code (low byte first), width, height,
;   and BX (low byte first).
; OUTPUT: a head, then one answer per request.
;   head: the largest free block of conventional memory in paragraphs (the
;     program has first shrunk itself to 64 KiB); then AX and BX of INT 10h
;     AH=0Fh (get video mode) three times: at start, after setting mode 12h,
;     after setting mode 03h.
;   answer: the destination (DESTINATION_BYTES, filled with UNTOUCHED before
;     the call); then AX, BX, CX, DX, SI less the destination's offset, DI,
;     BP and the flags as the call left them; then a word that is 1 when DS,
;     ES, SS and SP came back unchanged.  Each call goes in with DI = DI_IN, BP = BP_IN and the flags
;     FLAGS_IN, so that a change shows.

        cpu     8086
        bits    16
        org     100h

DESTINATION_BYTES       equ 72          ; 24 x 24, the largest size asked
UNTOUCHED               equ 0A5h
DI_IN                   equ 0D1D1h
BP_IN                   equ 0B9B9h
FLAGS_IN                equ 0ED7h       ; OF DF IF SF ZF AF PF CF set
REGISTER_BYTES          equ 18
ANSWER_BYTES            equ DESTINATION_BYTES + REGISTER_BYTES
REQUEST_BYTES           equ 6
REQUESTS_AT_ONCE        equ 256
PROGRAM_PARAGRAPHS      equ 1000h       ; 64 KiB
HEAD_BYTES              equ 14

; INT 10h AH=0Fh (AL mode, AH columns, BH page) and its AX and BX into the
; head at offset %1.
%macro video_state_to_head 1
        mov     ah, 0Fh
        int     10h
        mov     [head + %1], ax
        mov     [head + %1 + 2], bx
%endmacro

start:
        mov     bx, PROGRAM_PARAGRAPHS
        mov     ah, 4Ah                         ; resize the program's block (ES = PSP)
        int     21h

        ; The output's name: the command tail's first word.
        mov     si, 81h
.skip:
        lodsb
        cmp     al, ' '
        je      .skip
        cmp     al, 9
        je      .skip
        dec     si
        mov     dx, si
.name:
        lodsb
        cmp     al, ' '
        ja      .name
        mov     byte [si - 1], 0
        xor     cx, cx
        mov     ah, 3Ch                         ; create the output
        int     21h
        jc      fail
        mov     [output], ax
        mov     dx, ask_name
        mov     ax, 3D00h                       ; open ASK.BIN to read
        int     21h
        jc      fail
        mov     [requests_file], ax

        mov     bx, 0FFFFh
        mov     ah, 48h                         ; fails, and names the largest block
        int     21h
        mov     [head], bx
        video_state_to_head 2
        mov     ax, 0012h
        int     10h
        video_state_to_head 6
        mov     ax, 0003h
        int     10h
        video_state_to_head 10
        mov     dx, head
        mov     cx, HEAD_BYTES
        call    write_output

.requests:
        mov     bx, [requests_file]
        mov     dx, requests
        mov     cx, REQUESTS_AT_ONCE * REQUEST_BYTES
        mov     ah, 3Fh
        int     21h
        jc      fail
        xor     dx, dx
        mov     cx, REQUEST_BYTES
        div     cx
        test    ax, ax
        jz      .end
        mov     cx, ax
        push    cx
        mov     si, requests
        mov     di, answers
.next:
        call    ask
        add     si, REQUEST_BYTES
        add     di, ANSWER_BYTES
        loop    .next
        pop     ax
        mov     cx, ANSWER_BYTES
        mul     cx
        mov     cx, ax
        mov     dx, answers
        call    write_output
        jmp     .requests

.end:
        mov     bx, [output]
        mov     ah, 3Eh
        int     21h
        mov     ax, 4C00h
        int     21h

fail:
        mov     ax, 4C01h
        int     21h

; CX bytes at DS:DX to the output.
write_output:
        mov     bx, [output]
        mov     ah, 40h
        int     21h
        jc      fail
        cmp     ax, cx
        jne     fail
        ret

; The request at SI, its answer to DI; keeps SI, DI and CX.
ask:
        push    cx
        push    si
        push    di
        mov     [answer], di
        mov     cx, DESTINATION_BYTES
        mov     al, UNTOUCHED
        cld
        rep stosb
        mov     cx, [si]
        mov     dh, [si + 2]
        mov     dl, [si + 3]
        mov     bx, [si + 4]
        mov     si, [answer]
        mov     [stack_pointer], sp
        mov     di, DI_IN
        mov     bp, BP_IN
        mov     ax, FLAGS_IN
        push    ax
        popf
        mov     ax, 1800h
        int     10h
        pushf
        mov     [cs:registers], ax
        mov     [cs:registers + 2], bx
        mov     [cs:registers + 4], cx
        mov     [cs:registers + 6], dx
        mov     [cs:registers + 8], si
        mov     [cs:registers + 10], di
        mov     [cs:registers + 12], bp
        pop     word [cs:registers + 14]
        xor     ax, ax
        mov     bx, cs
        mov     cx, ds
        cmp     cx, bx
        jne     .segments
        mov     cx, es
        cmp     cx, bx
        jne     .segments
        mov     cx, ss
        cmp     cx, bx
        jne     .segments
        cmp     sp, [cs:stack_pointer]
        jne     .segments
        inc     ax
.segments:
        mov     ds, bx
        mov     es, bx
        mov     ss, bx
        mov     sp, [stack_pointer]
        mov     [registers + 16], ax
        mov     ax, [registers + 8]
        sub     ax, [answer]
        mov     [registers + 8], ax
        cld                                     ; FLAGS_IN set DF
        mov     si, registers
        mov     di, [answer]
        add     di, DESTINATION_BYTES
        mov     cx, REGISTER_BYTES / 2
        rep movsw
        pop     di
        pop     si
        pop     cx
        ret

ask_name:       db 'ASK.BIN', 0

section .bss
output:         resw 1
requests_file:  resw 1
answer:         resw 1
stack_pointer:  resw 1
head:           resb HEAD_BYTES
registers:      resb REGISTER_BYTES
requests:       resb REQUESTS_AT_ONCE * REQUEST_BYTES
answers:        resb REQUESTS_AT_ONCE * ANSWER_BYTES
