// A still as a PNG with a palette of the colours it holds.
#pragma once

#include "programs/ravik-capture/picture.h"

namespace capture {

// Writes picture, each pixel scale x scale, to the open file fd (which stays
// open).  Throws OutputError naming path.
void write_png(int fd, const char* path, const IndexedPicture& picture, const Palette& palette, int scale);

}  // namespace capture
