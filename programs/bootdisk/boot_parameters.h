// The head of the boot sector as the kernel finds it: the BIOS Parameter
// Block that describes the disk's layout, with the drive's geometry as the
// boot sector has put it there (boot_sector.asm).
#pragma once

#include <stdint.h>

struct [[gnu::packed]] BootParameters {
    uint8_t jump[3];
    char oem_name[8];
    uint16_t bytes_per_sector;
    uint8_t sectors_per_cluster;
    uint16_t reserved_sectors;
    uint8_t fat_count;
    uint16_t root_entries;
    uint16_t total_sectors;  // 0: total_sectors_32 says it
    uint8_t media_descriptor;
    uint16_t sectors_per_fat;
    uint16_t sectors_per_track;
    uint16_t head_count;
    uint32_t hidden_sectors;
    uint32_t total_sectors_32;
    uint8_t drive_number;
    uint8_t reserved;
    uint8_t boot_signature;
    uint32_t volume_serial;
    char volume_label[11];
    char file_system_type[8];
};
static_assert(sizeof(BootParameters) == 62, "the boot sector's code starts at offset 3Eh");

// Copied from 0000:7C00 by the kernel's start-up before anything can
// overwrite it (kernel_start.asm).
extern "C" BootParameters boot_parameters;
