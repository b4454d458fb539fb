// A FAT12 disk: the boot sector and reserved sectors, the FATs, the root
// directory, then the data area in clusters numbered from 2.  A file's
// directory entry names its first cluster; the FAT's 12-bit entry for a
// cluster names the file's next one, FF8h and above end the chain.  Two
// entries share three bytes: cluster n's starts at byte n × 3 / 2, in the
// low 12 bits of the word there for an even n, the high 12 for an odd one.

#include "programs/bootdisk/fat12.h"

#include "programs/bootdisk/disk.h"
#include "programs/bootdisk/linear_memory.h"

enum : uint16_t {
    // The largest FAT12 FAT: 4084 clusters, 1.5 bytes each, in 12 sectors.
    FAT_MOST_SECTORS = 12,
    // The root directory of a 1.44 MB floppy.
    ROOT_MOST_ENTRIES = 224,
    FIRST_CLUSTER = 2,
    FAT12_MOST_CLUSTERS = 4084,
    END_OF_CHAIN = 0xFF8,
    FAT12_ENTRY_MASK = 0xFFF,
    NO_SECTOR = 0xFFFF,
    MOST_SECTORS_AT_ONCE = 0xFFFF / SECTOR_BYTES,
    ENTRIES_PER_SECTOR = SECTOR_BYTES / sizeof(DirectoryEntry),
};

static uint8_t fat[(uint16_t)FAT_MOST_SECTORS * SECTOR_BYTES];
static DirectoryEntry root[ROOT_MOST_ENTRIES];
static uint16_t root_entries;
static uint16_t first_data_sector;
static uint8_t sectors_per_cluster;
static uint16_t last_cluster;

// The last sector read for a part of it, kept for the next read there.
static uint8_t sector_buffer[SECTOR_BYTES];
static uint16_t buffered_sector = NO_SECTOR;

static bool is_power_of_two(uint8_t value) { return value != 0 && (value & (value - 1)) == 0; }

MountError volume_mount(const BootParameters& disk)
{
    const uint32_t total_sectors = disk.total_sectors != 0 ? disk.total_sectors : disk.total_sectors_32;
    // The root directory fills whole sectors, as the boot sector takes it.
    const uint16_t root_sectors = (uint16_t)(disk.root_entries / ENTRIES_PER_SECTOR);
    if (disk.bytes_per_sector != SECTOR_BYTES || !is_power_of_two(disk.sectors_per_cluster) || disk.fat_count == 0 ||
        disk.sectors_per_fat == 0 || disk.sectors_per_fat > FAT_MOST_SECTORS || disk.root_entries == 0 ||
        disk.root_entries % ENTRIES_PER_SECTOR != 0 || disk.root_entries > ROOT_MOST_ENTRIES ||
        disk.sectors_per_track == 0 || disk.head_count == 0 || total_sectors > 0xFFFF) {
        return MountError::unsupported;
    }
    const uint16_t root_sector = (uint16_t)(disk.reserved_sectors + disk.fat_count * disk.sectors_per_fat);
    first_data_sector = (uint16_t)(root_sector + root_sectors);
    if (total_sectors <= first_data_sector) {
        return MountError::unsupported;
    }
    const uint32_t clusters = (total_sectors - first_data_sector) / disk.sectors_per_cluster;
    // The entry of the last cluster is read as a word: its byte after too.
    if (clusters == 0 || clusters > FAT12_MOST_CLUSTERS ||
        (clusters + FIRST_CLUSTER) * 3 / 2 + 1 >= (uint32_t)disk.sectors_per_fat * SECTOR_BYTES) {
        return MountError::unsupported;
    }
    sectors_per_cluster = disk.sectors_per_cluster;
    last_cluster = (uint16_t)(clusters + FIRST_CLUSTER - 1);
    root_entries = disk.root_entries;
    disk_use({.drive = disk.drive_number, .sectors_per_track = disk.sectors_per_track, .head_count = disk.head_count});

    // The FATs are copies of one another: where one cannot be read, the
    // next may.
    bool fat_read = false;
    for (uint8_t copy = 0; copy < disk.fat_count && !fat_read; ++copy) {
        fat_read = disk_read((uint16_t)(disk.reserved_sectors + copy * disk.sectors_per_fat), disk.sectors_per_fat,
                             kernel_address(fat));
    }
    if (!fat_read || !disk_read(root_sector, root_sectors, kernel_address(root))) {
        return MountError::unreadable;
    }
    return MountError::none;
}

const DirectoryEntry* volume_find_file(const char name[NAME_BYTES])
{
    for (uint16_t i = 0; i < root_entries; ++i) {
        const DirectoryEntry& entry = root[i];
        if (entry.name[0] == 0) {
            break;  // no entry was ever made after this one
        }
        if (entry.attributes & (ATTRIBUTE_VOLUME_LABEL | ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        uint8_t same = 0;
        while (same < NAME_BYTES && entry.name[same] == name[same]) {
            ++same;
        }
        if (same == NAME_BYTES) {
            return &entry;
        }
    }
    return nullptr;
}

static uint16_t next_cluster(uint16_t cluster)
{
    const uint16_t at = (uint16_t)(cluster + cluster / 2);
    const uint16_t word = (uint16_t)(fat[at] | fat[at + 1] << 8);
    return (cluster & 1) ? word >> 4 : word & FAT12_ENTRY_MASK;
}

static bool is_data_cluster(uint16_t cluster) { return cluster >= FIRST_CLUSTER && cluster <= last_cluster; }

static uint16_t cluster_sector(uint16_t cluster)
{
    return (uint16_t)(first_data_sector + (cluster - FIRST_CLUSTER) * sectors_per_cluster);
}

void file_open(FileCursor* file, const DirectoryEntry& entry)
{
    *file = FileCursor{};
    file->first_cluster = entry.first_cluster;
    file->size = entry.size;
    file->cluster = entry.first_cluster;
}

// Moves the cursor's cluster to the one with that index in the chain.
static bool seek_cluster(FileCursor* file, uint16_t index)
{
    if (index < file->cluster_index) {
        file->cluster = file->first_cluster;
        file->cluster_index = 0;
    }
    if (!is_data_cluster(file->cluster)) {
        return false;
    }
    while (file->cluster_index < index) {
        file->cluster = next_cluster(file->cluster);
        ++file->cluster_index;
        if (!is_data_cluster(file->cluster)) {
            return false;
        }
    }
    return true;
}

// How many of at most `most` sectors, from the cursor's cluster's sector
// `in_cluster` on, lie one after another on the disk.
static uint16_t sectors_in_a_row(const FileCursor& file, uint16_t in_cluster, uint16_t most)
{
    uint16_t sectors = (uint16_t)(sectors_per_cluster - in_cluster);
    uint16_t cluster = file.cluster;
    while (sectors < most) {
        const uint16_t next = next_cluster(cluster);
        if (next != cluster + 1 || !is_data_cluster(next)) {
            break;
        }
        cluster = next;
        sectors = (uint16_t)(sectors + sectors_per_cluster);
    }
    return sectors < most ? sectors : most;
}

FileError file_read(FileCursor* file, uint32_t destination, uint32_t count, uint32_t* done)
{
    *done = 0;
    if (file->position >= file->size) {
        return FileError::none;
    }
    if (count > file->size - file->position) {
        count = file->size - file->position;
    }
    const uint32_t cluster_bytes = (uint32_t)sectors_per_cluster * SECTOR_BYTES;
    while (count != 0) {
        if (!seek_cluster(file, (uint16_t)(file->position / cluster_bytes))) {
            return FileError::damaged;
        }
        const uint16_t in_cluster = (uint16_t)(file->position % cluster_bytes / SECTOR_BYTES);
        const uint16_t in_sector = (uint16_t)(file->position % SECTOR_BYTES);
        const uint16_t sector = (uint16_t)(cluster_sector(file->cluster) + in_cluster);
        uint32_t now;
        if (in_sector == 0 && count >= SECTOR_BYTES) {
            // Whole sectors go straight to their place, as many at once as
            // lie in a row, under 64 KiB, so that the count fits a word.
            uint32_t whole = count / SECTOR_BYTES;
            if (whole > MOST_SECTORS_AT_ONCE) {
                whole = MOST_SECTORS_AT_ONCE;
            }
            const uint16_t sectors = sectors_in_a_row(*file, in_cluster, (uint16_t)whole);
            if (!disk_read(sector, sectors, destination)) {
                return FileError::unreadable;
            }
            now = (uint32_t)sectors * SECTOR_BYTES;
        } else {
            if (buffered_sector != sector) {
                buffered_sector = NO_SECTOR;
                if (!disk_read(sector, 1, kernel_address(sector_buffer))) {
                    return FileError::unreadable;
                }
                buffered_sector = sector;
            }
            now = SECTOR_BYTES - in_sector;
            if (now > count) {
                now = count;
            }
            linear_copy(destination, kernel_address(sector_buffer + in_sector), (uint16_t)now);
        }
        file->position += now;
        destination += now;
        count -= now;
        *done += now;
    }
    return FileError::none;
}
