/*
 * Loads a .COM or .EXE file from the disk into conventional memory and works out the registers it
 * starts with. load_program() reads the header, sizes the program and allocates its environment
 * and program blocks, then fills in the environment and the PSP before read_com() or read_exe()
 * brings in the image. The PSP, the environment and the relocations are built or read in static
 * buffers of the kernel, so one load must finish before another begins. Running the program is
 * left to the caller, through ProgramStart.
 */
#include "programs/bootdisk/program_loader.h"

#include "programs/bootdisk/dos_names.h"
#include "programs/bootdisk/linear_memory.h"
#include "programs/bootdisk/memory_blocks.h"
#include "programs/bootdisk/program_segment_prefix.h"

enum : uint16_t {
    PSP_PARAGRAPHS = sizeof(ProgramSegmentPrefix) / PARAGRAPH_BYTES,
    SEGMENT_PARAGRAPHS = 0x1000,
    COM_ENTRY = 0x100,
    // The least stack a .COM is given room for: its image and its stack
    // share the one segment after the PSP.
    COM_STACK_BYTES = 0x100,
    // FE00h bytes: a 64 KiB segment less the PSP and the least stack.
    COM_MOST_BYTES = 0x10000 - COM_ENTRY - COM_STACK_BYTES,
    // Words are little-endian, so this matches a file that begins with the letters MZ; the swapped
    // form matches ZM.
    EXE_SIGNATURE = 'M' | 'Z' << 8,
    EXE_SIGNATURE_SWAPPED = 'Z' | 'M' << 8,
    EXE_PAGE_BYTES = 512,
    RELOCATIONS_AT_ONCE = 64,
    INTERRUPT_VECTOR_BYTES = 4,
    TERMINATE_VECTOR = 0x22 * INTERRUPT_VECTOR_BYTES,
    BREAK_VECTOR = 0x23 * INTERRUPT_VECTOR_BYTES,
    ERROR_VECTOR = 0x24 * INTERRUPT_VECTOR_BYTES,
    PSP_HANDLE_TABLE = 0x18,
    UNUSED_HANDLE = 0xFF,
};
enum : uint8_t {
    INT_OPCODE = 0xCD,
    RETF_OPCODE = 0xCB,
    CARRIAGE_RETURN = 0x0D,
    FCB_NAME_BYTES = 11,
};

// What an EXE file starts with.
struct [[gnu::packed]] ExeHeader {
    uint16_t signature;
    uint16_t last_page_bytes;  // of the last 512-byte page; 0: all 512
    uint16_t pages;            // the file's pages, the header's included
    uint16_t relocation_count;
    uint16_t header_paragraphs;
    uint16_t least_extra_paragraphs;  // memory needed after the image
    uint16_t most_extra_paragraphs;   // and wanted
    uint16_t ss;                      // relative to the image's segment
    uint16_t sp;
    uint16_t checksum;
    uint16_t ip;
    uint16_t cs;                // relative to the image's segment
    uint16_t relocation_table;  // offset in the file
    uint16_t overlay;
};

// A segment word in the image to which the image's segment is added.
struct Relocation {
    uint16_t offset;
    uint16_t segment;
};

// The environment: its strings (one), an empty string, then DOS 3's count
// of further strings and the program's own path.
static const char ENVIRONMENT_STRINGS[] = "PATH=A:\\\0";
static const char PROGRAM_PATH_PREFIX[] = "A:\\";
enum : uint16_t {
    // The 2 is for the count word; the prefix's ending zero is not counted, as the file name
    // follows directly.
    ENVIRONMENT_BYTES = sizeof(ENVIRONMENT_STRINGS) + 2 + sizeof(PROGRAM_PATH_PREFIX) - 1 + SHOWN_NAME_BYTES,
    ENVIRONMENT_PARAGRAPHS = (ENVIRONMENT_BYTES + PARAGRAPH_BYTES - 1) / PARAGRAPH_BYTES,
};

static ProgramSegmentPrefix psp;
static char environment[(uint16_t)ENVIRONMENT_PARAGRAPHS * PARAGRAPH_BYTES];
static Relocation relocations[RELOCATIONS_AT_ONCE];

// For failures only: a caller must have ruled out FileError::none, which would come out as
// damaged.
static LoadError load_error(FileError error)
{
    return error == FileError::unreadable ? LoadError::unreadable : LoadError::damaged;
}

static void write_environment(uint16_t segment, const DirectoryEntry& file)
{
    uint16_t at = 0;
    // sizeof takes in both zeros, the one written in the literal and the one the compiler adds:
    // the first ends the PATH string, the second is the empty string that ends the list.
    for (uint16_t i = 0; i < sizeof(ENVIRONMENT_STRINGS); ++i) {
        environment[at++] = ENVIRONMENT_STRINGS[i];
    }
    environment[at++] = 1;
    environment[at++] = 0;
    for (const char* c = PROGRAM_PATH_PREFIX; *c != 0; ++c) {
        environment[at++] = *c;
    }
    shown_name(file.name, environment + at);
    linear_copy(linear_address(segment, 0), kernel_address(environment), sizeof(environment));
}

static void write_psp(uint16_t block, uint16_t paragraphs, uint16_t environment_segment, const char* tail,
                      uint8_t tail_length)
{
    // Cleared first, since the static buffer still holds the PSP of the program loaded before.
    psp = ProgramSegmentPrefix{};
    psp.int20[0] = INT_OPCODE;
    psp.int20[1] = 0x20;
    // The first segment past the program's block, so paragraphs must already be the length after
    // any trimming.
    psp.memory_end = (uint16_t)(block + paragraphs);
    // The vectors as they stand at loading, offset in the low word and segment in the high one.
    psp.terminate_vector = linear_read_word(TERMINATE_VECTOR) | (uint32_t)linear_read_word(TERMINATE_VECTOR + 2) << 16;
    psp.break_vector = linear_read_word(BREAK_VECTOR) | (uint32_t)linear_read_word(BREAK_VECTOR + 2) << 16;
    psp.error_vector = linear_read_word(ERROR_VECTOR) | (uint32_t)linear_read_word(ERROR_VECTOR + 2) << 16;
    // The start file's reader is no program with a PSP of its own.
    psp.parent = block;
    for (uint8_t i = 0; i < sizeof(psp.handle_table); ++i) {
        psp.handle_table[i] = i < 3 ? i : UNUSED_HANDLE;
    }
    psp.environment = environment_segment;
    psp.handle_count = sizeof(psp.handle_table);
    // A far pointer to the handle table inside this same PSP, at its final place in the program's
    // block and not in the kernel's buffer.
    psp.handle_table_pointer = (uint32_t)block << 16 | PSP_HANDLE_TABLE;
    psp.dos_call[0] = INT_OPCODE;
    psp.dos_call[1] = 0x21;
    psp.dos_call[2] = RETF_OPCODE;
    // Blank names of 11 characters; index 0, the drive byte, stays 0 for the default drive.
    for (uint8_t i = 1; i <= FCB_NAME_BYTES; ++i) {
        psp.fcb1[i] = ' ';
        psp.fcb2[i] = ' ';
    }
    psp.tail_length = tail_length;
    for (uint8_t i = 0; i < tail_length; ++i) {
        psp.tail[i] = tail[i];
    }
    // The carriage return is not counted in tail_length, so the tail must be short enough to leave
    // a byte for it.
    psp.tail[tail_length] = CARRIAGE_RETURN;
    linear_copy(linear_address(block, 0), kernel_address(&psp), sizeof(psp));
}

static LoadError read_com(FileCursor* file, uint16_t block, uint16_t paragraphs, ProgramStart* start)
{
    uint32_t done = 0;
    const FileError error = file_read(file, linear_address(block, COM_ENTRY), file->size, &done);
    if (error != FileError::none) {
        return load_error(error);
    }
    // With a full 64 KiB or more the top is 10000h, which is 0 in 16 bits, and SP becomes FFFEh. A
    // block of 800h paragraphs gives 7FFEh.
    const uint16_t top = paragraphs >= SEGMENT_PARAGRAPHS ? 0 : (uint16_t)(paragraphs * PARAGRAPH_BYTES);
    start->cs = block;
    start->ip = COM_ENTRY;
    start->ss = block;
    start->sp = (uint16_t)(top - 2);
    // A .COM that ends with a near RET pops this zero and lands at offset 0 of its PSP, on the INT
    // 20h there.
    linear_write_word(linear_address(block, start->sp), 0);
    return LoadError::none;
}

static LoadError read_exe(FileCursor* file, const ExeHeader& header, uint32_t image_bytes, uint16_t block,
                          ProgramStart* start)
{
    // The image follows the PSP directly; the header is not loaded, and the segments in it count
    // from here.
    const uint16_t image_segment = (uint16_t)(block + PSP_PARAGRAPHS);
    file->position = (uint32_t)header.header_paragraphs * PARAGRAPH_BYTES;
    uint32_t done = 0;
    FileError error = file_read(file, linear_address(image_segment, 0), image_bytes, &done);
    if (error != FileError::none) {
        return load_error(error);
    }
    file->position = header.relocation_table;
    // The table is read in batches that fit the buffer: 100 entries come as 64 and then 36. A
    // table cut short by the end of the file makes the program damaged.
    for (uint16_t left = header.relocation_count; left != 0;) {
        const uint16_t now = left < RELOCATIONS_AT_ONCE ? left : (uint16_t)RELOCATIONS_AT_ONCE;
        const uint32_t bytes = (uint32_t)now * sizeof(Relocation);
        error = file_read(file, kernel_address(relocations), bytes, &done);
        if (error != FileError::none) {
            return load_error(error);
        }
        if (done != bytes) {
            return LoadError::damaged;
        }
        for (uint16_t i = 0; i < now; ++i) {
            const uint32_t at =
                linear_address((uint16_t)(image_segment + relocations[i].segment), relocations[i].offset);
            // With the image at 2010h, an entry 0010h:0004h names the word at 2020h:0004h; a value
            // of 0123h there becomes 2133h.
            linear_write_word(at, (uint16_t)(linear_read_word(at) + image_segment));
        }
        left = (uint16_t)(left - now);
    }
    start->cs = (uint16_t)(image_segment + header.cs);
    start->ip = header.ip;
    start->ss = (uint16_t)(image_segment + header.ss);
    start->sp = header.sp;
    return LoadError::none;
}

// Fills in *start completely only on success. Until the first allocation an error can simply
// return; after it, each failure gives back what was taken.
LoadError load_program(const DirectoryEntry& entry, const char* tail, uint8_t tail_length, ProgramStart* start)
{
    FileCursor file;
    file_open(&file, entry);
    ExeHeader header{};
    uint32_t done = 0;
    const FileError error = file_read(&file, kernel_address(&header), sizeof(header), &done);
    if (error != FileError::none) {
        return load_error(error);
    }
    // The contents decide, not the file's extension; a file shorter than the header is taken for a
    // .COM.
    const bool exe =
        done == sizeof(header) && (header.signature == EXE_SIGNATURE || header.signature == EXE_SIGNATURE_SWAPPED);
    // Back to the start, because in a .COM the bytes just read are the program's first code.
    file.position = 0;

    // What the program needs beyond its PSP, and the most it takes.
    uint32_t image_bytes = file.size;
    uint32_t least = 0;
    uint32_t most = 0xFFFF;
    if (exe) {
        uint32_t file_bytes = (uint32_t)header.pages * EXE_PAGE_BYTES;
        if (header.last_page_bytes != 0) {
            // Three pages with 100 bytes in the last make 1536 - 412 = 1124 bytes.
            file_bytes -= EXE_PAGE_BYTES - header.last_page_bytes;
        }
        if (file_bytes > file.size) {
            file_bytes = file.size;
        }
        const uint32_t header_bytes = (uint32_t)header.header_paragraphs * PARAGRAPH_BYTES;
        // A header longer than the file would make the subtraction below wrap round to a huge
        // image.
        if (header.pages == 0 || header.last_page_bytes >= EXE_PAGE_BYTES || header_bytes > file_bytes) {
            return LoadError::damaged;
        }
        image_bytes = file_bytes - header_bytes;
        const uint32_t image_paragraphs = (image_bytes + PARAGRAPH_BYTES - 1) / PARAGRAPH_BYTES;
        least = PSP_PARAGRAPHS + image_paragraphs + header.least_extra_paragraphs;
        most = PSP_PARAGRAPHS + image_paragraphs + header.most_extra_paragraphs;
    } else {
        if (file.size > COM_MOST_BYTES) {
            return LoadError::too_big;
        }
        // Rounded up to whole paragraphs: a file of 1000 bytes needs 256 + 1000 + 256 = 1512
        // bytes, so 95 paragraphs.
        least = (COM_ENTRY + file.size + COM_STACK_BYTES + PARAGRAPH_BYTES - 1) / PARAGRAPH_BYTES;
    }
    if (least > 0xFFFF) {
        return LoadError::too_big;
    }
    // Lengths are 16-bit, and many EXE files ask for FFFFh extra paragraphs to get all there is. A
    // most below least is likewise taken as no limit.
    if (most > 0xFFFF || most < least) {
        most = 0xFFFF;
    }

    // The environment first, then the largest block, as DOS does it; both
    // belong to the program, whose PSP starts the second.
    uint16_t environment_segment = 0;
    uint16_t block = 0;
    uint16_t paragraphs = 0;
    uint16_t largest = 0;
    // The kernel stands in as owner, since the PSP segment that is to own both blocks is known
    // only after the second allocation.
    if (memory_allocate(ENVIRONMENT_PARAGRAPHS, KERNEL_SEGMENT, &environment_segment, &largest) != MemoryError::none) {
        return LoadError::too_big;
    }
    if (memory_allocate_largest(KERNEL_SEGMENT, &block, &paragraphs) != MemoryError::none || paragraphs < least) {
        // A block was obtained but is too small; 0 means there was none to free.
        if (block != 0) {
            memory_free(block);
        }
        memory_free(environment_segment);
        return LoadError::too_big;
    }
    if (paragraphs > most) {
        // The surplus returns to the chain as a free block, and paragraphs follows suit for the
        // PSP and the stack.
        memory_resize(block, (uint16_t)most, &largest);
        paragraphs = (uint16_t)most;
    }
    memory_set_owner(environment_segment, block);
    memory_set_owner(block, block);
    write_environment(environment_segment, entry);
    write_psp(block, paragraphs, environment_segment, tail, tail_length);

    LoadError loaded =
        exe ? read_exe(&file, header, image_bytes, block, start) : read_com(&file, block, paragraphs, start);
    if (loaded != LoadError::none) {
        // Both blocks carry the PSP segment as owner by now, so this one call frees the
        // environment too.
        memory_free_owned(block);
        return loaded;
    }
    start->psp = block;
    return LoadError::none;
}
