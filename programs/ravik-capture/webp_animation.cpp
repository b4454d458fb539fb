#include "programs/ravik-capture/webp_animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <climits>
#include <new>
#include <string>

#include "programs/ravik-capture/scaled_rows.h"

namespace capture {

namespace {

constexpr std::uint32_t OPAQUE = 0xFF000000;

// The encoder's effort: 0 (fastest) to 9 (smallest).  For the panel, 2
// gives files an eighth smaller than 0 in twice the time; beyond it they
// shrink by another 3 % at most, in up to a hundred times the time.
constexpr int LOSSLESS_LEVEL = 2;

// The encoder is given sizes, settings and pictures it takes (a side of at
// most 8192 pixels, where WebP allows 16383): when it fails, memory ran out.
void check(bool done)
{
    if (!done) {
        throw std::bad_alloc();
    }
}

}  // namespace

WebpAnimation::Picture::Picture(int width, int height)
{
    WebPPictureInit(&picture_);
    picture_.use_argb = 1;
    picture_.width = width;
    picture_.height = height;
    allocated_ = WebPPictureAlloc(&picture_) != 0;
}

WebpAnimation::Picture::~Picture() { WebPPictureFree(&picture_); }

WebpAnimation::WebpAnimation(output::OutputFile& file, int width, int height, const Palette& palette, int scale)
    : file_(file), scale_(scale), frame_(width * scale, height * scale)
{
    for (std::uint32_t rgb : palette.colors()) {
        argb_of_index_.push_back(OPAQUE | rgb);
    }
    check(WebPConfigInit(&config_) && WebPConfigLosslessPreset(&config_, LOSSLESS_LEVEL) && frame_.allocated());
    WebPAnimEncoderOptions options;
    check(WebPAnimEncoderOptionsInit(&options));
    options.anim_params.loop_count = 0;
    options.anim_params.bgcolor = OPAQUE;
    encoder_ = WebPAnimEncoderNew(width * scale, height * scale, &options);
    check(encoder_ != nullptr);
}

WebpAnimation::~WebpAnimation() { WebPAnimEncoderDelete(encoder_); }

void WebpAnimation::add(const IndexedPicture& picture, long delay_ms)
{
    ScaledRows rows(picture, Area{0, 0, picture.width(), picture.height()}, scale_);
    WebPPicture* p = frame_.get();
    for (int y = 0; y < rows.height(); ++y) {
        const std::uint8_t* indices = rows.row(y);
        std::uint32_t* argb = p->argb + static_cast<std::ptrdiff_t>(y) * p->argb_stride;
        for (int x = 0; x < rows.width(); ++x) {
            argb[x] = argb_of_index_[indices[x]];
        }
    }
    if (timestamp_ms_ > INT_MAX - delay_ms) {
        throw output::OutputError("cannot write " + file_.shown() + ": a WebP lasts at most " +
                                  std::to_string(INT_MAX / 1000) + " seconds");
    }
    check(WebPAnimEncoderAdd(encoder_, p, static_cast<int>(timestamp_ms_), &config_));
    timestamp_ms_ += delay_ms;
}

void WebpAnimation::finish()
{
    WebPData data;
    WebPDataInit(&data);
    check(WebPAnimEncoderAdd(encoder_, nullptr, static_cast<int>(timestamp_ms_), nullptr) &&
          WebPAnimEncoderAssemble(encoder_, &data));
    const bool written = file_.write(data.bytes, data.size);
    WebPDataClear(&data);
    if (!written) {
        throw file_.write_error();
    }
}

}  // namespace capture
