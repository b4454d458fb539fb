; The boot sector of the sign's floppy: finds RAVIK.SYS, the kernel, in the
; root directory of the FAT12 file system, follows its cluster chain through
; the FAT, loads it at 0070:0000 and starts it there with DL = the BIOS drive
; number, the BIOS Parameter Block left at 0000:7C00 for it to read.
;
; The BIOS loads this sector at 0000:7C00 and jumps to it with DL = the
; drive it booted from.  Nothing of DOS is here yet: only the BIOS's disk
; (INT 13h), keyboard (INT 16h) and screen (INT 10h) services.  The code is
; 8086 code, so that any PC gets as far as the kernel, which says whether it
; can go on.
;
; A damaged disk (no RAVIK.SYS, a broken chain, a kernel too large, a sector
; that cannot be read) is said on the screen; a key then asks the BIOS to
; boot again (INT 19h), for a mended disk.

        cpu     8086
        bits    16
        org     7C00h

BOOT_SECTOR             equ 7C00h
KERNEL_SEGMENT          equ 0070h
; The kernel must end below this segment: the boot stack lies above it,
; under the boot sector.
KERNEL_LIMIT_SEGMENT    equ 0700h
; The root directory, then the FAT, are read here, after the boot sector.
BUFFER_SEGMENT          equ 07E0h
BUFFER                  equ 7E00h

DIRECTORY_ENTRY_BYTES   equ 32
ENTRY_FIRST_CLUSTER     equ 1Ah
ENTRIES_PER_SECTOR_LOG2 equ 4           ; 512 / 32 = 16 entries
SECTOR_PARAGRAPHS_LOG2  equ 5           ; 512 / 16 = 32 paragraphs
FIRST_DATA_CLUSTER      equ 2
; FAT12 values from FF0h up are reserved (FF7h marks a bad cluster) or,
; from FF8h up, end a chain.
RESERVED_CLUSTERS       equ 0FF0h
END_OF_CHAIN            equ 0FF8h
FAT12_ENTRY_MASK        equ 0FFFh

BIOS_DISK               equ 13h
DISK_RESET              equ 00h
DISK_READ               equ 02h
DISK_PARAMETERS         equ 08h
HARD_DISK_BIT           equ 80h
SECTOR_NUMBER_MASK      equ 3Fh
READ_TRIES              equ 3
BIOS_VIDEO              equ 10h
VIDEO_TELETYPE          equ 0Eh
BIOS_KEYBOARD           equ 16h
KEYBOARD_READ           equ 00h
BIOS_BOOTSTRAP          equ 19h

        jmp     short start
        nop

; The BIOS Parameter Block: the disk's layout, written into this sector by
; the image writer (programs/ravik-bootdisk/fat12_image.cpp).
oem_name                times 8 db 0
bytes_per_sector        dw 0
sectors_per_cluster     db 0
reserved_sectors        dw 0
fat_count               db 0
root_entries            dw 0
total_sectors           dw 0
media_descriptor        db 0
sectors_per_fat         dw 0
sectors_per_track       dw 0
head_count              dw 0
hidden_sectors          dd 0
total_sectors_32        dd 0
drive_number            db 0
                        db 0
boot_signature          db 0
volume_serial           dd 0
volume_label            times 11 db 0
file_system_type        times 8 db 0

start:
        cli
        xor     ax, ax
        mov     ds, ax
        mov     ss, ax
        mov     sp, BOOT_SECTOR
        sti
        cld
        jmp     0:normalized                    ; some BIOSes enter at 07C0:0000
normalized:
        mov     [drive_number], dl

        ; A USB stick that the BIOS takes for a hard disk has the geometry
        ; the BIOS gives it, not the floppy's of the BPB.
        test    dl, HARD_DISK_BIT
        jz      .geometry_known
        mov     ah, DISK_PARAMETERS
        int     BIOS_DISK
        jc      .geometry_known
        and     cx, SECTOR_NUMBER_MASK
        mov     [sectors_per_track], cx
        mov     dl, dh
        xor     dh, dh
        inc     dx
        mov     [head_count], dx
.geometry_known:
        ; A geometry of zero would make the divisions below fault.
        mov     al, [sectors_per_track]
        mul     byte [head_count]
        test    ax, ax
        jz      fail

        ; The root directory follows the reserved sectors and the FATs, and
        ; the data area (cluster 2 on) follows it.  Its entries fill whole
        ; sectors, as every format program makes them.
        mov     al, [fat_count]
        cbw
        mul     word [sectors_per_fat]
        add     ax, [reserved_sectors]
        mov     bp, [root_entries]
        mov     cl, ENTRIES_PER_SECTOR_LOG2
        shr     bp, cl
        mov     cx, bp
        add     bp, ax                          ; BP: the first sector of cluster 2
        call    read_to_buffer

        push    ds
        pop     es                              ; CMPSB compares with ES:DI
        mov     di, BUFFER
        mov     dx, [root_entries]
.find:
        cmp     byte [di], 0                    ; no entry after this one
        je      fail
        mov     si, kernel_name
        mov     cx, 11
        push    di
        repe cmpsb
        pop     di
        je      .found
        add     di, DIRECTORY_ENTRY_BYTES
        dec     dx
        jnz     .find
        jmp     fail
.found:
        push    word [di + ENTRY_FIRST_CLUSTER]
        mov     ax, [reserved_sectors]          ; the first FAT, over the directory
        mov     cx, [sectors_per_fat]
        call    read_to_buffer

        mov     ax, KERNEL_SEGMENT
        mov     es, ax
        pop     ax                              ; AX: the kernel's next cluster
.run:
        cmp     ax, FIRST_DATA_CLUSTER
        jb      fail
        cmp     ax, RESERVED_CLUSTERS
        jae     fail
        ; Clusters that follow one another on the disk are read at once.
        mov     si, ax                          ; SI: the run's first cluster
        mov     di, ax                          ; DI: its last
.extend:
        mov     ax, di
        call    next_cluster
        inc     di
        cmp     ax, di
        je      .extend
        dec     di
        push    ax
        sub     di, si
        inc     di
        mov     al, [sectors_per_cluster]
        xor     ah, ah
        mov     cx, ax
        mul     di
        xchg    ax, cx                          ; CX: the run's sectors
        sub     si, FIRST_DATA_CLUSTER
        mul     si
        add     ax, bp                          ; AX: its first sector

        push    ax
        push    cx
        mov     ax, cx
        mov     cl, SECTOR_PARAGRAPHS_LOG2
        shl     ax, cl
        mov     dx, es
        add     ax, dx
        pop     cx
        cmp     ax, KERNEL_LIMIT_SEGMENT
        pop     ax
        ja      fail
        call    read_sectors
        pop     ax
        cmp     ax, END_OF_CHAIN
        jb      .run

        mov     dl, [drive_number]
        jmp     KERNEL_SEGMENT:0

; AX: a cluster; gives back AX: its FAT12 entry, the next cluster of the
; chain.  Entries are 12 bits, two in three bytes: cluster n's starts at
; byte n * 3 / 2, in the low bits of the word there for an even n, in the
; high bits for an odd one.  Changes BX and CL.
next_cluster:
        mov     bx, ax
        shr     bx, 1
        add     bx, ax
        mov     bx, [BUFFER + bx]
        test    al, 1
        jz      .even
        mov     cl, 4
        shr     bx, cl
.even:
        and     bx, FAT12_ENTRY_MASK
        mov     ax, bx
        ret

read_to_buffer:
        mov     bx, BUFFER_SEGMENT
        mov     es, bx

; Reads CX sectors from sector AX (counted from 0) to ES:0 and leaves ES
; past them.  A read never crosses a track, which not every BIOS can do;
; each is tried READ_TRIES times, with a reset of the drive between, as a
; floppy's first read after the motor starts may fail.  Keeps BP.
read_sectors:
        push    ax
        push    cx
        xor     dx, dx
        div     word [sectors_per_track]        ; AX: the track, DX: the sector on it
        mov     di, [sectors_per_track]
        sub     di, dx
        cmp     di, cx
        jbe     .in_track
        mov     di, cx                          ; DI: the sectors read now
.in_track:
        mov     cl, dl
        inc     cl                              ; CL: sector number, from 1
        xor     dx, dx
        div     word [head_count]
        mov     ch, al                          ; CH: cylinder (below 256 on a floppy)
        mov     dh, dl                          ; DH: head
        mov     dl, [drive_number]
        mov     si, READ_TRIES
.try:
        push    dx
        push    cx
        mov     ax, di
        mov     ah, DISK_READ
        xor     bx, bx
        int     BIOS_DISK
        pop     cx
        pop     dx
        jnc     .read
        mov     ah, DISK_RESET
        int     BIOS_DISK
        dec     si
        jnz     .try
        jmp     fail
.read:
        mov     ax, di
        mov     cl, SECTOR_PARAGRAPHS_LOG2
        shl     ax, cl
        mov     bx, es
        add     ax, bx
        mov     es, ax
        pop     cx
        pop     ax
        add     ax, di
        sub     cx, di
        jnz     read_sectors
        ret

fail:
        mov     si, cannot_load
.character:
        lodsb
        test    al, al
        jz      .wait
        mov     ah, VIDEO_TELETYPE
        xor     bx, bx                          ; page 0
        int     BIOS_VIDEO
        jmp     .character
.wait:
        mov     ah, KEYBOARD_READ
        int     BIOS_KEYBOARD
        int     BIOS_BOOTSTRAP

cannot_load     db 'RAVIK.SYS is missing or damaged.', 13, 10
                db 'Press a key to retry.', 13, 10, 0
kernel_name     db 'RAVIK   SYS'

        times 510 - ($ - $$) db 0
        dw      0AA55h
