#include "programs/ravik-capture/gif_lzw.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>

namespace capture {

GifLzw::GifLzw(int min_code_size)
    : min_code_size_(min_code_size), alphabet_(1 << min_code_size), clear_code_(1 << min_code_size),
      end_code_((1 << min_code_size) + 1), child_(static_cast<std::size_t>(alphabet_) * (LAST_CODE + 1), 0)
{
}

void GifLzw::reset_table()
{
    std::fill(child_.begin(), child_.end(), 0);
    next_code_ = end_code_ + 1;
    bits_ = min_code_size_ + 1;
}

void GifLzw::start()
{
    bytes_.clear();
    bit_buffer_ = 0;
    bit_count_ = 0;
    current_ = -1;
    reset_table();
    emit(clear_code_);
}

void GifLzw::add_row(const std::uint8_t* pixels, int width)
{
    // The match loop keeps its state in locals: through the byte pointer
    // the compiler would otherwise reload every member at every pixel.
    const std::uint16_t* child = child_.data();
    const int shift = min_code_size_;
    int current = current_;
    int x = 0;
    if (current < 0 && width > 0) {
        current = pixels[x++];
    }
    for (; x < width; ++x) {
        const std::uint8_t pixel = pixels[x];
        if (const std::uint16_t longer = child[(static_cast<std::size_t>(current) << shift) + pixel]) {
            current = longer;
            continue;
        }
        current_ = current;
        add_string(pixel);
        current = current_;
    }
    current_ = current;
}

// The string matched so far ends: its code goes out, and the string with
// pixel after it becomes the next code.
void GifLzw::add_string(std::uint8_t pixel)
{
    emit(current_);
    if (next_code_ >= LAST_CODE) {
        emit(clear_code_);
        reset_table();
    } else {
        child_[(static_cast<std::size_t>(current_) << min_code_size_) + pixel] =
            static_cast<std::uint16_t>(next_code_++);
    }
    current_ = pixel;
}

void GifLzw::emit(int code)
{
    bit_buffer_ |= static_cast<std::uint32_t>(code) << bit_count_;
    bit_count_ += bits_;
    while (bit_count_ >= 8) {
        bytes_.push_back(static_cast<std::uint8_t>(bit_buffer_));
        bit_buffer_ >>= 8;
        bit_count_ -= 8;
    }
    // A decoder widens its codes once the next code no longer fits.
    if (next_code_ >= (1 << bits_) && bits_ < MOST_BITS) {
        ++bits_;
    }
}

const std::vector<std::uint8_t>& GifLzw::finish()
{
    if (current_ >= 0) {
        emit(current_);
    }
    emit(end_code_);
    if (bit_count_ > 0) {
        bytes_.push_back(static_cast<std::uint8_t>(bit_buffer_));
        bit_buffer_ = 0;
        bit_count_ = 0;
    }
    return bytes_;
}

bool put_codes(GifFileType* gif, int min_code_size, const std::vector<std::uint8_t>& codes)
{
    // giflib writes the image's code size; the codes go in sub-blocks of
    // at most 255 bytes, each after its length.
    GifByteType block[256];
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, codes.size() - at);
        block[0] = static_cast<GifByteType>(length);
        std::copy_n(codes.begin() + static_cast<std::ptrdiff_t>(at), length, block + 1);
        const int written = at == 0 ? EGifPutCode(gif, min_code_size, block) : EGifPutCodeNext(gif, block);
        if (written == GIF_ERROR) {
            return false;
        }
    }
    return EGifPutCodeNext(gif, nullptr) != GIF_ERROR;
}

}  // namespace capture
