// The boot disk as numbered sectors, read through the BIOS.
#pragma once

#include <stdint.h>

enum : uint16_t { SECTOR_BYTES = 512 };

struct DiskGeometry {
    uint8_t drive = 0;  // the BIOS's number: 00h the first floppy drive
    uint16_t sectors_per_track = 0;
    uint16_t head_count = 0;
};

void disk_use(const DiskGeometry& geometry);

// count sectors from sector first (counted from 0) to destination, a
// linear address; false when one could not be read.
bool disk_read(uint16_t first, uint16_t count, uint32_t destination);
