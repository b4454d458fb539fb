#include "programs/ravik-capture/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <new>
#include <vector>

#include "programs/ravik-capture/scaled_rows.h"

namespace capture {

namespace {

// The Graphics Control Extension's delay is 16 bits of hundredths.
constexpr long LONGEST_DELAY_CS = 0xFFFF;

// NETSCAPE2.0 application extension: loop for ever.
constexpr char LOOP_APPLICATION[] = "NETSCAPE2.0";
constexpr GifByteType LOOP_FOREVER[] = {0x01, 0x00, 0x00};

int color_table_bits(std::size_t colors)
{
    int bits = 1;
    while ((std::size_t{1} << bits) < colors) {
        ++bits;
    }
    return bits;
}

// giflib, like the format, gives an image an LZW code size of at least 2.
int min_code_size(int table_bits) { return std::max(2, table_bits); }

// giflib's output: it hands over a few bytes at a time, and a count short
// of them is its write error.
extern "C" int write_gif_bytes(GifFileType* gif, const GifByteType* bytes, int length)
{
    return static_cast<output::OutputFile*>(gif->UserData)->write(bytes, static_cast<std::size_t>(length)) ? length : 0;
}

}  // namespace

GifAnimation::GifAnimation(output::OutputFile& file, int width, int height, const Palette& palette, int scale)
    : file_(file), scale_(scale), transparent_index_(static_cast<int>(palette.colors().size())),
      min_code_size_(min_code_size(color_table_bits(palette.colors().size() + 1))), lzw_(min_code_size_),
      shown_(width, height), pending_(width, height)
{
    int error = 0;
    gif_ = EGifOpen(&file_, write_gif_bytes, &error);
    if (gif_ == nullptr) {
        fail(error);
    }
    const int table_size = 1 << color_table_bits(palette.colors().size() + 1);
    std::vector<GifColorType> colors(static_cast<std::size_t>(table_size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.colors().size(); ++i) {
        const std::uint32_t rgb = palette.colors()[i];
        colors[i] = GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                                 static_cast<GifByteType>(rgb)};
    }
    ColorMapObject* map = GifMakeMapObject(table_size, colors.data());
    if (map == nullptr) {
        fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    }
    EGifSetGifVersion(gif_, true);
    const int written = EGifPutScreenDesc(gif_, width * scale, height * scale, map->BitsPerPixel, 0, map);
    GifFreeMapObject(map);
    if (written == GIF_ERROR || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof LOOP_APPLICATION - 1, LOOP_APPLICATION) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof LOOP_FOREVER, LOOP_FOREVER) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
        fail(gif_->Error);
    }
}

GifAnimation::~GifAnimation()
{
    if (gif_ != nullptr) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
}

void GifAnimation::add(const IndexedPicture& picture, long delay_cs)
{
    if (anything_pending_ && picture == pending_) {
        pending_delay_cs_ += delay_cs;
        return;
    }
    if (anything_pending_) {
        write_pending();
    }
    pending_ = picture;
    pending_delay_cs_ = delay_cs;
    anything_pending_ = true;
}

void GifAnimation::finish()
{
    if (anything_pending_) {
        write_pending();
    }
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        fail(error);
    }
}

void GifAnimation::write_pending()
{
    Area changed{0, 0, pending_.width(), pending_.height()};
    if (anything_shown_) {
        changed = pending_.changed_since(shown_);
    }
    if (patch_.width() != changed.width || patch_.height() != changed.height) {
        patch_ = IndexedPicture(changed.width, changed.height);
    }
    for (int y = 0; y < changed.height; ++y) {
        const std::uint8_t* now = pending_.row(changed.y + y) + changed.x;
        const std::uint8_t* then = shown_.row(changed.y + y) + changed.x;
        std::uint8_t* out = patch_.row(y);
        for (int x = 0; x < changed.width; ++x) {
            out[x] = anything_shown_ && now[x] == then[x] ? static_cast<std::uint8_t>(transparent_index_) : now[x];
        }
    }
    long delay = pending_delay_cs_;
    write_image(patch_, changed, std::min(delay, LONGEST_DELAY_CS), anything_shown_);
    shown_ = pending_;
    anything_shown_ = true;
    // What the delay field cannot hold, frames of one unchanged pixel carry.
    for (delay -= LONGEST_DELAY_CS; delay > 0; delay -= LONGEST_DELAY_CS) {
        patch_ = IndexedPicture(1, 1);
        patch_.row(0)[0] = shown_.row(0)[0];
        write_image(patch_, Area{0, 0, 1, 1}, std::min(delay, LONGEST_DELAY_CS), false);
    }
}

void GifAnimation::write_image(const IndexedPicture& patch, const Area& at, long delay_cs, bool transparent)
{
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = static_cast<int>(delay_cs);
    control.TransparentColor = transparent ? transparent_index_ : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR ||
        EGifPutImageDesc(gif_, at.x * scale_, at.y * scale_, at.width * scale_, at.height * scale_, false, nullptr) ==
            GIF_ERROR) {
        fail(gif_->Error);
    }
    ScaledRows rows(patch, Area{0, 0, patch.width(), patch.height()}, scale_);
    lzw_.start();
    for (int y = 0; y < rows.height(); ++y) {
        lzw_.add_row(rows.row(y), rows.width());
    }
    if (!put_codes(gif_, min_code_size_, lzw_.finish())) {
        fail(gif_->Error);
    }
}

void GifAnimation::fail(int error) const
{
    if (file_.failed()) {
        throw file_.write_error();
    }
    if (error == E_GIF_ERR_NOT_ENOUGH_MEM) {
        throw std::bad_alloc();
    }
    throw output::OutputError("cannot write " + file_.shown() + ": " + GifErrorString(error));
}

}  // namespace capture
