// The chain starts right after the kernel and ends at the top of
// conventional memory that INT 12h reports.  Free neighbours are joined
// whenever a walk passes them, so that a request sees the largest hole.

#include "programs/bootdisk/memory_blocks.h"

#include "programs/bootdisk/linear_memory.h"

// Offsets within an MCB: a kind byte, then the owner and length words at the odd offsets 1 and 3.
enum : uint8_t {
    MCB_KIND = 0,
    MCB_OWNER = 1,
    MCB_PARAGRAPHS = 3,
    KIND_MORE = 'M',
    KIND_LAST = 'Z',
};

// Segment of the chain's first MCB, where each walk starts; memory_init() must set it before any
// other call.
static uint16_t first_mcb;

static uint32_t mcb_address(uint16_t mcb) { return linear_address(mcb, 0); }
static uint8_t kind(uint16_t mcb) { return linear_read_byte(mcb_address(mcb) + MCB_KIND); }
static uint16_t owner(uint16_t mcb) { return linear_read_word(mcb_address(mcb) + MCB_OWNER); }
static uint16_t paragraphs(uint16_t mcb) { return linear_read_word(mcb_address(mcb) + MCB_PARAGRAPHS); }
// The length leaves out the MCB itself, hence the 1: an MCB at 1000h holding 20h paragraphs is
// followed by one at 1021h.
static uint16_t next_mcb(uint16_t mcb) { return (uint16_t)(mcb + 1 + paragraphs(mcb)); }

// Writes just the first five bytes; the rest of the paragraph stays as it was.
static void write_mcb(uint16_t mcb, uint8_t block_kind, uint16_t block_owner, uint16_t block_paragraphs)
{
    linear_write_byte(mcb_address(mcb) + MCB_KIND, block_kind);
    linear_write_word(mcb_address(mcb) + MCB_OWNER, block_owner);
    linear_write_word(mcb_address(mcb) + MCB_PARAGRAPHS, block_paragraphs);
}

static bool is_mcb(uint16_t mcb)
{
    const uint8_t k = kind(mcb);
    return k == KIND_MORE || k == KIND_LAST;
}

// Joins the free blocks that follow a free block to it.
static bool join_free(uint16_t mcb)
{
    // Returns false when the next header is no MCB, true when it meets a used block or the end of
    // the chain.
    while (kind(mcb) == KIND_MORE) {
        const uint16_t next = next_mcb(mcb);
        if (!is_mcb(next)) {
            return false;
        }
        if (owner(next) != OWNER_FREE) {
            break;
        }
        // The swallowed MCB becomes usable space, hence the extra 1. Taking over the neighbour's
        // kind makes this block the last if the neighbour was.
        write_mcb(mcb, kind(next), OWNER_FREE, (uint16_t)(paragraphs(mcb) + 1 + paragraphs(next)));
    }
    return true;
}

// Makes the block at mcb exactly `keep` paragraphs long, the rest a free
// block after it; `keep` is at most its length.
static void split(uint16_t mcb, uint16_t keep)
{
    const uint16_t have = paragraphs(mcb);
    if (have == keep) {
        return;
    }
    // With a block at 1000h of 100h paragraphs and keep = 40h, the rest starts at 1041h and holds
    // BFh, one paragraph having gone to its MCB. If only one paragraph is left over, the rest is a
    // free block of length 0.
    const uint16_t rest = (uint16_t)(mcb + 1 + keep);
    // Written before the front block, whose kind the rest inherits and the next write replaces
    // with 'M'.
    write_mcb(rest, kind(mcb), OWNER_FREE, (uint16_t)(have - keep - 1));
    write_mcb(mcb, KIND_MORE, owner(mcb), keep);
    join_free(rest);
}

void memory_init(uint16_t first, uint16_t end)
{
    first_mcb = first;
    // One paragraph goes to the MCB: from 0800h to A000h, the free block holds 97FFh.
    write_mcb(first, KIND_LAST, OWNER_FREE, (uint16_t)(end - first - 1));
}

// Calls visit(mcb) for each block until it returns true; false and
// chain_damaged when the chain is broken.
template <typename Visit>
static MemoryError walk(Visit visit)
{
    for (uint16_t mcb = first_mcb;; mcb = next_mcb(mcb)) {
        if (!is_mcb(mcb)) {
            return MemoryError::chain_damaged;
        }
        // Joined before the visit, so that a visitor sees the full length of a free block.
        if (owner(mcb) == OWNER_FREE && !join_free(mcb)) {
            return MemoryError::chain_damaged;
        }
        // The kind and length are read again after the visit, so a visitor may change the owner
        // but must leave a valid MCB.
        if (visit(mcb) || kind(mcb) == KIND_LAST) {
            return MemoryError::none;
        }
    }
}

MemoryError memory_allocate(uint16_t wanted, uint16_t new_owner, uint16_t* block, uint16_t* largest)
{
    *largest = 0;
    // 0 stands for none found; the chain starts above the kernel, so no MCB lies at segment 0.
    uint16_t found = 0;
    MemoryError error = walk([&](uint16_t mcb) {
        if (owner(mcb) != OWNER_FREE) {
            return false;
        }
        if (paragraphs(mcb) >= wanted) {
            found = mcb;
            return true;
        }
        if (paragraphs(mcb) > *largest) {
            *largest = paragraphs(mcb);
        }
        return false;
    });
    if (error != MemoryError::none) {
        return error;
    }
    if (found == 0) {
        return MemoryError::not_enough;
    }
    // The surplus becomes a free block first; split() may change the kind from 'Z' to 'M', so it
    // is read again for the write below.
    split(found, wanted);
    write_mcb(found, kind(found), new_owner, wanted);
    *block = (uint16_t)(found + 1);
    return MemoryError::none;
}

MemoryError memory_allocate_largest(uint16_t new_owner, uint16_t* block, uint16_t* length)
{
    uint16_t found = 0;
    MemoryError error = walk([&](uint16_t mcb) {
        // The strict comparison keeps the lowest of several equally large blocks.
        if (owner(mcb) == OWNER_FREE && (found == 0 || paragraphs(mcb) > paragraphs(found))) {
            found = mcb;
        }
        return false;
    });
    if (error != MemoryError::none) {
        return error;
    }
    if (found == 0) {
        return MemoryError::not_enough;
    }
    write_mcb(found, kind(found), new_owner, paragraphs(found));
    *block = (uint16_t)(found + 1);
    *length = paragraphs(found);
    return MemoryError::none;
}

// The MCB of a block, if the chain has one there.
static MemoryError find(uint16_t block, uint16_t* mcb)
{
    bool found = false;
    MemoryError error = walk([&](uint16_t at) {
        // Visits one block after another until the MCB just below the segment asked for, so an
        // address inside a block is not accepted.
        found = at + 1 == block;
        return found;
    });
    if (error != MemoryError::none) {
        return error;
    }
    // A block already free counts as no block, so freeing it twice gives no_such_block.
    if (!found || owner(block - 1) == OWNER_FREE) {
        return MemoryError::no_such_block;
    }
    *mcb = (uint16_t)(block - 1);
    return MemoryError::none;
}

MemoryError memory_free(uint16_t block)
{
    uint16_t mcb = 0;
    MemoryError error = find(block, &mcb);
    if (error == MemoryError::none) {
        // Only the owner changes; a later walk joins the block to its free neighbours.
        write_mcb(mcb, kind(mcb), OWNER_FREE, paragraphs(mcb));
    }
    return error;
}

MemoryError memory_resize(uint16_t block, uint16_t wanted, uint16_t* largest)
{
    uint16_t mcb = 0;
    MemoryError error = find(block, &mcb);
    if (error != MemoryError::none) {
        return error;
    }
    // What the block could reach: itself and the free blocks after it.
    uint16_t room = paragraphs(mcb);
    // The walk in find() stopped at this block, so the free ones after it may not be joined yet.
    if (kind(mcb) == KIND_MORE) {
        const uint16_t next = next_mcb(mcb);
        if (!is_mcb(next)) {
            return MemoryError::chain_damaged;
        }
        if (owner(next) == OWNER_FREE) {
            if (!join_free(next)) {
                return MemoryError::chain_damaged;
            }
            room = (uint16_t)(room + 1 + paragraphs(next));
        }
    }
    if (wanted > room) {
        *largest = room;
        return MemoryError::not_enough;
    }
    // Takes in the whole free neighbour, even when shrinking, and lets split() cut off the
    // surplus. A block of 20h before a free one of 30h has room for 51h; resized to 30h, it leaves
    // 20h free.
    if (room != paragraphs(mcb)) {
        const uint16_t next = next_mcb(mcb);
        write_mcb(mcb, kind(next), owner(mcb), room);
    }
    split(mcb, wanted);
    return MemoryError::none;
}

// Does not search the chain: block must be one that an allocation returned.
void memory_set_owner(uint16_t block, uint16_t new_owner)
{
    const uint16_t mcb = (uint16_t)(block - 1);
    write_mcb(mcb, kind(mcb), new_owner, paragraphs(mcb));
}

void memory_free_owned(uint16_t gone)
{
    walk([&](uint16_t mcb) {
        if (owner(mcb) == gone) {
            write_mcb(mcb, kind(mcb), OWNER_FREE, paragraphs(mcb));
        }
        return false;
    });
}
