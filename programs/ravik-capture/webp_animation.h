// An animated WebP, lossless, so that every pixel is exact.  libwebp's
// animation encoder finds the changed rectangle of each frame itself and
// merges equal frames; it holds the compressed frames until the end, then
// the file is written at once.
#pragma once

#include <webp/encode.h>

#include <cstdint>
#include <vector>

#include "output/output_file.h"
#include "programs/ravik-capture/picture.h"

struct WebPAnimEncoder;

namespace capture {

class WebpAnimation {
public:
    // For file, with pictures of width x height from palette, each pixel
    // scale x scale.  Every call throws OutputError, or std::bad_alloc when
    // memory runs out.
    WebpAnimation(output::OutputFile& file, int width, int height, const Palette& palette, int scale);
    ~WebpAnimation();
    WebpAnimation(const WebpAnimation&) = delete;
    WebpAnimation& operator=(const WebpAnimation&) = delete;

    // Shows picture for delay_ms milliseconds.
    void add(const IndexedPicture& picture, long delay_ms);
    // Writes the animation to the file.
    void finish();

private:
    // A picture of libwebp's own, freed with the animation.
    class Picture {
    public:
        Picture(int width, int height);
        ~Picture();
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;

        bool allocated() const { return allocated_; }
        WebPPicture* get() { return &picture_; }

    private:
        WebPPicture picture_{};
        bool allocated_ = false;
    };

    output::OutputFile& file_;
    int scale_;
    std::vector<std::uint32_t> argb_of_index_;
    // Every frame is encoded with the same settings from the same canvas:
    // the encoder copies a frame as it is added.
    WebPConfig config_{};
    Picture frame_;
    WebPAnimEncoder* encoder_ = nullptr;
    long timestamp_ms_ = 0;
};

}  // namespace capture
