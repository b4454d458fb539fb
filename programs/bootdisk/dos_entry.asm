; The ways into the kernel from a program and back: INT 21h and INT 20h,
; and the start and end of a program.
;
; A program calls INT 21h on its own stack, which may be small (an EXE's
; may hold 256 bytes), so the entry saves the caller's registers there,
; 42 bytes with what INT pushed, and moves to the kernel's stack, below the
; frames of the start file's reader that started the program.  The C++
; side gets a copy of the registers and changes it; the copy goes back
; over the saved ones, and IRET returns with them.  A call made while the
; kernel itself runs (a resident program's handler called from a BIOS call
; of the kernel's) stays on the kernel's stack where it is.
;
; All 32 bits of every general register come back as they were, unless the
; function gives a result in the lower word: DOS is 16-bit code and
; programs written for 386s rely on the upper halves surviving it.

        bits    16
        cpu     386

FRAME_BYTES             equ 42          ; dos_functions.cpp: DosRegisters
; ProgramStart (program_loader.h)
START_CS                equ 0
START_IP                equ 2
START_SS                equ 4
START_SP                equ 6
START_PSP               equ 8
FLAGS_INTERRUPTS        equ 0200h

        section .text
        global  int21_entry
        global  int20_entry
        global  run_program_at
        global  return_to_kernel
        extern  dos_function
        extern  dos_int20

int21_entry:
        pushad
        push    ds
        push    es
        mov     bx, cs
        mov     cx, ss
        mov     edx, esp                        ; CX:EDX: the caller's stack and its frame
        cmp     cx, bx
        je      .on_kernel_stack
        mov     ss, bx
        mov     esp, [cs:dos_stack_top]
        jmp     .stack_chosen
.on_kernel_stack:
        movzx   esp, sp
.stack_chosen:
        sti
        push    cx
        push    edx
        sub     sp, FRAME_BYTES
        cld
        mov     ds, cx
        mov     si, dx
        mov     es, bx
        mov     di, sp
        mov     cx, FRAME_BYTES / 2
        rep movsw
        mov     ds, bx
        movzx   eax, sp
        push    eax
        call    dword dos_function
        add     sp, 4

        mov     si, sp
        mov     edx, [si + FRAME_BYTES]
        mov     ax, [si + FRAME_BYTES + 4]
        mov     es, ax
        mov     di, dx
        mov     cx, FRAME_BYTES / 2
        rep movsw
        cli
        mov     ss, ax
        mov     esp, edx
        pop     es
        pop     ds
        popad
        iret

; INT 20h: the program ends, whatever its stack holds.
int20_entry:
        mov     ax, cs
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     esp, [dos_stack_top]
        sti
        call    dword dos_int20

; uint32_t run_program_at(const ProgramStart* start): starts the program
; with the registers DOS gives one and IF set; returns what
; return_to_kernel is given when it ends.
run_program_at:
        push    ebp
        push    ebx
        push    esi
        push    edi
        mov     [resume_esp], esp
        mov     [dos_stack_top], esp
        mov     esi, [esp + 20]
        movzx   edx, word [si + START_SP]
        mov     ax, [si + START_SS]
        cli
        mov     ss, ax
        mov     esp, edx
        push    word FLAGS_INTERRUPTS
        push    word [si + START_CS]
        push    word [si + START_IP]
        mov     ax, [si + START_PSP]
        mov     ds, ax
        mov     es, ax
        xor     eax, eax
        xor     ebx, ebx
        xor     ecx, ecx
        xor     edx, edx
        xor     esi, esi
        xor     edi, edi
        xor     ebp, ebp
        iret

; void return_to_kernel(uint32_t ending): called on the kernel's stack when
; a program has ended; run_program_at returns ending.
return_to_kernel:
        mov     eax, [esp + 4]
        mov     bx, cs
        cli
        mov     ss, bx
        mov     esp, [cs:resume_esp]
        sti
        mov     ds, bx
        mov     es, bx
        pop     edi
        pop     esi
        pop     ebx
        pop     ebp
        o32 ret

        section .bss
resume_esp:     resd 1
; Where a program's INT 21h calls move to: the kernel's stack below the
; start file's reader.
dos_stack_top:  resd 1
