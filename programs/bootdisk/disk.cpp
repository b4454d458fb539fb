// Sectors are read a track at a time at most, since not every BIOS reads
// across a track.  A floppy drive's data goes through the ISA DMA
// controller, whose address counter has 16 bits under a fixed page
// register: a transfer cannot cross a 64 KiB boundary of physical memory.
// A sector that would is read into a buffer of the kernel's, which lies
// wholly below the first boundary (kernel.ld), and copied.  Each read is
// tried a few times with a reset between, as floppy drives want: the first
// read after the motor starts often fails.

#include "programs/bootdisk/disk.h"

#include "programs/bootdisk/bios.h"
#include "programs/bootdisk/linear_memory.h"

enum : uint8_t { READ_TRIES = 3 };
enum : uint32_t { DMA_PAGE_BYTES = 0x10000 };

static DiskGeometry geometry;
static uint8_t bounce[SECTOR_BYTES];

void disk_use(const DiskGeometry& disk) { geometry = disk; }

// Sectors on one track.
static bool read_in_track(uint16_t first, uint8_t count, uint32_t destination)
{
    const uint16_t track = first / geometry.sectors_per_track;
    const uint8_t sector = (uint8_t)(first % geometry.sectors_per_track + 1);
    const uint16_t cylinder = track / geometry.head_count;
    const uint8_t head = (uint8_t)(track % geometry.head_count);
    for (uint8_t tries = 0; tries < READ_TRIES; ++tries) {
        if (bios_read_sectors(geometry.drive, cylinder, head, sector, count, destination)) {
            return true;
        }
        bios_reset_disk(geometry.drive);
    }
    return false;
}

bool disk_read(uint16_t first, uint16_t count, uint32_t destination)
{
    while (count != 0) {
        uint16_t now = (uint16_t)(geometry.sectors_per_track - first % geometry.sectors_per_track);
        if (now > count) {
            now = count;
        }
        const uint32_t before_boundary = DMA_PAGE_BYTES - destination % DMA_PAGE_BYTES;
        if (before_boundary < SECTOR_BYTES) {
            now = 1;
            if (!read_in_track(first, 1, kernel_address(bounce))) {
                return false;
            }
            linear_copy(destination, kernel_address(bounce), SECTOR_BYTES);
        } else {
            if (now > before_boundary / SECTOR_BYTES) {
                now = (uint16_t)(before_boundary / SECTOR_BYTES);
            }
            if (!read_in_track(first, (uint8_t)now, destination)) {
                return false;
            }
        }
        first += now;
        count -= now;
        destination += (uint32_t)now * SECTOR_BYTES;
    }
    return true;
}
