// A still as a PNG with a palette of the colors it holds.
#pragma once

#include "output/output_file.h"
#include "programs/ravik-capture/picture.h"

namespace capture {

// Writes picture, each pixel scale x scale, to file.  Throws OutputError, or
// std::bad_alloc when memory runs out.
void write_png(output::OutputFile& file, const IndexedPicture& picture, const Palette& palette, int scale);

}  // namespace capture
