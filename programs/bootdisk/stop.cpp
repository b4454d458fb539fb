/*
 * Writes the reason before waiting for a key, because the restart would wipe it out.
 */
#include "programs/bootdisk/stop.h"

#include "programs/bootdisk/bios.h"
#include "programs/bootdisk/console.h"

void stop(const char* reason)
{
    console_write_text(reason);
    console_write_text("\r\nMend the disk, then press a key to start the PC again.\r\n");
    console_wait_for_key();
    bios_restart();
}
