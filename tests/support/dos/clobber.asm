; CLOBBER.COM: makes the BIOS and DOS calls of other programs give back the
; upper halves of the 32-bit registers changed, as a BIOS written for 386s
; may, and as DOSBox's BIOS never does.  Resident; hooks INT 10h, 15h and
; 21h.  Each call goes to the previous handler, then EAX, EBX, ECX, EDX, ESI,
; EDI and EBP come back with their lower halves as that handler left them
; and their upper halves set to a pattern.  The flags come back as that
; handler left them, with interrupts enabled.

        cpu     386
        org     100h

        jmp     install

; One hook: the previous vector, and code that calls it as INT would.
%macro hook 1
old_int%1       dd  0
int%1:
        pushf
        call    far [cs:old_int%1]
        jmp     clobber
%endmacro

        hook    10
        hook    15
        hook    21

PATTERN         equ 0DEADh

clobber:
        sti
        pushf
        ror     eax, 16
        mov     ax, PATTERN
        ror     eax, 16
        ror     ebx, 16
        mov     bx, PATTERN
        ror     ebx, 16
        ror     ecx, 16
        mov     cx, PATTERN
        ror     ecx, 16
        ror     edx, 16
        mov     dx, PATTERN
        ror     edx, 16
        ror     esi, 16
        mov     si, PATTERN
        ror     esi, 16
        ror     edi, 16
        mov     di, PATTERN
        ror     edi, 16
        ror     ebp, 16
        mov     bp, PATTERN
        ror     ebp, 16
        popf
        retf    2
resident_end:

%include "resident.inc"

install:
        hook_vector 10
        hook_vector 15
        hook_vector 21
        stay_resident resident_end
