// A file rewritten in place, for where it cannot be replaced by a new one
// and must stay the same file: it has other names (hard links), it belongs
// to another user, its folder may not be written, or it is mounted on its
// own.  The new content is held in memory until it is complete, so that
// the disk never holds it twice, and the rewrite goes in an order that keeps
// the old bytes whole until the new ones are sure to fit:
// 1. the signals that end the program are held until the end;
// 2. the blocks for the whole new content are reserved, in the file
//    itself and past its end, its size and bytes unchanged
//    (fallocate with FALLOC_FL_KEEP_SIZE); a file system that cannot
//    reserve has its free space looked at instead;
// 3. the new content is written over the old bytes from the start, and
//    the file cut to its size.
// A full disk, a quota or a signal therefore leaves the old file whole;
// once step 3 has begun, only the disk failing, SIGKILL, a writer that
// takes the space a look found free, or a copy-on-write file system
// (btrfs), whose overwrite takes new blocks that no reservation covers,
// can cut it short.
#pragma once

#include <string>

#include "output/descriptor.h"

namespace output {

// An empty file in memory, for the new content.  Throws OutputError
// naming shown.
Descriptor memory_file(const std::string& shown);

// A file in memory holding the bytes of the file open at from.  Throws
// OutputError naming shown.
Descriptor copy_to_memory(int from, const std::string& shown);

// Rewrites the file open for writing at target with the bytes of the file
// open at content, and closes it.  Throws OutputError naming shown; the
// file then still holds its old bytes unless it says otherwise above.
void rewrite_in_place(Descriptor target, int content, const std::string& shown);

}  // namespace output
