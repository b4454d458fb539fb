// What a file that ravik-capture wrote shows, read back with the formats'
// own libraries: each frame as 0x00RRGGBB pixels and how long it lasts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capture_test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    bool operator==(const Picture&) const = default;
};

struct Animation {
    std::vector<Picture> frames;  // as a viewer shows them, each drawn over the one before
    std::vector<int> delays;      // hundredths of a second (GIF) or milliseconds (WebP)
    int colors = 0;               // GIF: entries of the global color table
    bool loops = false;           // GIF: the NETSCAPE2.0 loop extension
};

Picture read_png(const std::string& path);     // libpng's simplified reader
Animation read_gif(const std::string& path);   // giflib's DGifSlurp
Animation read_webp(const std::string& path);  // libwebp's animation decoder

}  // namespace capture_test
