// The FAT12 file system of the boot disk, read only: its root directory and
// the files in it.  The FAT and the root directory are read once, at start,
// and kept: nothing writes the disk while the kernel runs.
#pragma once

#include <stdint.h>

#include "programs/bootdisk/boot_parameters.h"

enum : uint8_t {
    ATTRIBUTE_VOLUME_LABEL = 0x08,
    ATTRIBUTE_DIRECTORY = 0x10,
    NAME_BYTES = 11,  // 8 of name and 3 of extension, padded with spaces
};

struct DirectoryEntry {
    char name[NAME_BYTES];
    uint8_t attributes;
    uint8_t reserved[10];
    uint16_t time;
    uint16_t date;
    uint16_t first_cluster;
    uint32_t size;
};
static_assert(sizeof(DirectoryEntry) == 32, "a FAT directory entry has 32 bytes");

enum class MountError : uint8_t {
    none,
    unreadable,   // the FAT or the root directory could not be read
    unsupported,  // the boot sector describes no FAT12 disk the kernel can keep in memory
};

MountError volume_mount(const BootParameters& disk);

// The file (no directory, no volume label) of that name in the root
// directory, or nullptr.
const DirectoryEntry* volume_find_file(const char name[NAME_BYTES]);

// A file being read: where it is on the disk and how far it has been read.
struct FileCursor {
    uint16_t first_cluster = 0;
    uint32_t size = 0;
    uint32_t position = 0;
    // The cluster that holds byte cluster_index × the cluster size: the
    // chain is followed from here, or from the start for a position before.
    uint16_t cluster = 0;
    uint16_t cluster_index = 0;
};

void file_open(FileCursor* file, const DirectoryEntry& entry);

enum class FileError : uint8_t {
    none,
    unreadable,  // the BIOS could not read a sector
    damaged,     // the cluster chain leaves the disk or ends before the file
};

// Up to count bytes from the file's position to destination, a linear
// address; fewer at the end of the file.  *done: how many.
FileError file_read(FileCursor* file, uint32_t destination, uint32_t count, uint32_t* done);
