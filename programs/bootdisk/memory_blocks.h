// Conventional memory above the kernel as DOS keeps it: a chain of blocks,
// each led by a one-paragraph memory control block (MCB) that says whether
// another follows ('M') or it is the last ('Z'), whose block it is (the PSP
// segment of its program, 0 when free) and how many paragraphs it holds.
// Blocks are named by the segment of their first paragraph after the MCB,
// as INT 21h AH=48h/49h/4Ah name them.
#pragma once

#include <stdint.h>

enum : uint16_t { OWNER_FREE = 0 };

enum class MemoryError : uint8_t {
    none,
    chain_damaged,  // a program has written over an MCB
    not_enough,
    no_such_block,
};

// One free block from segment first (its MCB) up to end, exclusive.
void memory_init(uint16_t first, uint16_t end);

// A block of paragraphs for owner, the first free one large enough.  On
// not_enough, *largest is the largest free block.
MemoryError memory_allocate(uint16_t paragraphs, uint16_t owner, uint16_t* block, uint16_t* largest);
// The largest free block, whole, for owner: DOS gives a program all of it.
MemoryError memory_allocate_largest(uint16_t owner, uint16_t* block, uint16_t* paragraphs);
MemoryError memory_free(uint16_t block);
// On not_enough, *largest is the most the block could have.
MemoryError memory_resize(uint16_t block, uint16_t paragraphs, uint16_t* largest);
void memory_set_owner(uint16_t block, uint16_t owner);
// Frees every block of owner: a program's, when it ends.
void memory_free_owned(uint16_t owner);
