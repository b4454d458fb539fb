// The hand-written LZW against giflib's own encoder: the same image data,
// byte for byte, for pictures that fill the string table many times over,
// that are one long run, or a single pixel, at small and large code sizes.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "programs/ravik-capture/gif_lzw.h"

namespace {

struct Image {
    int width;
    int height;
    int bits;  // color table of 1 << bits entries
    std::vector<std::uint8_t> pixels;
};

int append(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* out = static_cast<std::string*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return length;
}

// A GIF of the image in memory, its data compressed by giflib or by GifLzw.
std::string encode(const Image& image, bool by_giflib)
{
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append, &error);
    std::vector<GifColorType> colors(std::size_t{1} << image.bits);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = GifColorType{static_cast<GifByteType>(i), 0, 0};
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    EXPECT_EQ(EGifPutScreenDesc(gif, image.width, image.height, image.bits, 0, map), GIF_OK);
    GifFreeMapObject(map);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr), GIF_OK);
    if (by_giflib) {
        std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width, row.begin());
            EXPECT_EQ(EGifPutLine(gif, row.data(), image.width), GIF_OK);
        }
    } else {
        const int code_size = std::max(2, image.bits);
        capture::GifLzw lzw(code_size);
        lzw.start();
        for (int y = 0; y < image.height; ++y) {
            lzw.add_row(image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width, image.width);
        }
        EXPECT_TRUE(capture::put_codes(gif, code_size, lzw.finish()));
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

Image noise(int width, int height, int bits, int colors_used)
{
    Image image{width, height, bits, {}};
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        image.pixels.push_back(static_cast<std::uint8_t>((state >> 16) % static_cast<std::uint32_t>(colors_used)));
    }
    return image;
}

TEST(GifLzw, CompressesAsGiflibDoes)
{
    const Image images[] = {
        noise(300, 200, 2, 4),                                    // the table fills and clears many times
        noise(257, 131, 8, 256),                                  // codes start at 9 bits
        noise(1000, 40, 1, 2),                                    // two colors: code size 2 all the same
        Image{640, 100, 2, std::vector<std::uint8_t>(64000, 3)},  // one long run
        Image{1, 1, 2, {1}},
    };
    for (const Image& image : images) {
        SCOPED_TRACE(std::to_string(image.width) + " x " + std::to_string(image.height));
        EXPECT_EQ(encode(image, false), encode(image, true));
    }
}

}  // namespace
