// Standard input, output and error as a program may rely on them.
#pragma once

namespace ravik {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed.  A
// program started with one of them closed would otherwise get it back from
// the next open(2) or pipe(2), and read keys from a pipe of its own or write
// the picture into a font file.
void open_closed_standard_descriptors();

}  // namespace ravik
