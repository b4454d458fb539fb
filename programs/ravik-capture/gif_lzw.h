// GIF's LZW compression of one image.  giflib's EGifPutLine does the same
// through a hash table; this one looks strings up in a table indexed by
// code and pixel, which halves the time of the compression and keeps an
// animation of 400 panel frames under half a second (bench/capture.sh).
// Codes, code widths and clear codes follow giflib's own encoder, so the
// output is giflib's, byte for byte, and giflib writes the file around it.
#pragma once

#include <cstdint>
#include <vector>

struct GifFileType;

namespace capture {

class GifLzw {
public:
    // min_code_size: the LZW minimum code size of the image (at least 2);
    // pixels are below 1 << min_code_size.
    explicit GifLzw(int min_code_size);

    // Starts an image.
    void start();
    void add_row(const std::uint8_t* pixels, int width);
    // Ends the image: its codes, packed least significant bit first.
    const std::vector<std::uint8_t>& finish();

private:
    static constexpr int MOST_BITS = 12;
    static constexpr int LAST_CODE = (1 << MOST_BITS) - 1;  // 4095: never assigned, as in giflib

    void add_string(std::uint8_t pixel);
    void emit(int code);
    void reset_table();

    int min_code_size_;
    int alphabet_;
    int clear_code_;
    int end_code_;
    int next_code_ = 0;
    int bits_ = 0;
    int current_ = -1;
    std::uint32_t bit_buffer_ = 0;
    int bit_count_ = 0;
    // The code of string(code) + pixel at code * alphabet + pixel; 0 for
    // none (no string extends to the clear code).
    std::vector<std::uint16_t> child_;
    std::vector<std::uint8_t> bytes_;
};

// Writes an image's data, the codes GifLzw::finish gave, after giflib's
// image descriptor: false at giflib's first error (gif->Error names it).
bool put_codes(GifFileType* gif, int min_code_size, const std::vector<std::uint8_t>& codes);

}  // namespace capture
