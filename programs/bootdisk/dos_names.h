// File names as programs and the start file give them ("RAVIK.COM",
// "a:\\planes.bin") and as the root directory holds them ("RAVIK   COM").
#pragma once

#include <stdint.h>

#include "programs/bootdisk/fat12.h"

enum : uint8_t { SHOWN_NAME_BYTES = 13 };  // "NAME.EXT" and its zero

// The directory's form of a name: a drive letter with its colon and a
// leading backslash are passed over, since the boot disk is the only
// drive; letters become capitals; a name or an extension too long is cut
// short, as DOS cuts it.  False for what can name no file of the root
// directory: nothing, a folder, a wildcard.
bool directory_name(const char* name, char entry_name[NAME_BYTES]);

// The name as DOS shows it, "RAVIK.COM".
void shown_name(const char entry_name[NAME_BYTES], char shown[SHOWN_NAME_BYTES]);
