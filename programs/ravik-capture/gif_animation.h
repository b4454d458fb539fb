// An animated GIF written one picture at a time, so that memory does not
// grow with the number of frames.  Each frame after the first holds only the
// rectangle that changed, its unchanged pixels transparent, drawn over the
// frame before (disposal "do not dispose"); the global palette is the
// colors that occur plus the transparent index.  Pictures equal to the one
// before lengthen its frame instead of adding one.
#pragma once

#include "output/output_file.h"
#include "programs/ravik-capture/gif_lzw.h"
#include "programs/ravik-capture/picture.h"

struct GifFileType;

namespace capture {

class GifAnimation {
public:
    // Writes the header to file, for pictures of width x height from
    // palette, each pixel scale x scale.  Every call throws OutputError, or
    // std::bad_alloc when memory runs out.
    GifAnimation(output::OutputFile& file, int width, int height, const Palette& palette, int scale);
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    // Shows picture for delay_cs hundredths of a second.
    void add(const IndexedPicture& picture, long delay_cs);
    // Writes the last frame and the trailer.
    void finish();

private:
    void write_pending();
    void write_image(const IndexedPicture& patch, const Area& at, long delay_cs, bool transparent);
    [[noreturn]] void fail(int error) const;

    output::OutputFile& file_;
    int scale_;
    int transparent_index_;
    int min_code_size_;
    GifLzw lzw_;
    GifFileType* gif_ = nullptr;
    IndexedPicture shown_;    // what a viewer shows after the frames written
    IndexedPicture pending_;  // the next frame, not written until its delay is known
    IndexedPicture patch_;
    long pending_delay_cs_ = 0;
    bool anything_shown_ = false;
    bool anything_pending_ = false;
};

}  // namespace capture
