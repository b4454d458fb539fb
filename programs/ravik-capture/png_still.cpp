#include "programs/ravik-capture/png_still.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/ravik-capture/output_file.h"
#include "programs/ravik-capture/scaled_rows.h"

namespace capture {

void write_png(int fd, const char* path, const IndexedPicture& picture, const Palette& palette, int scale)
{
    const int own = dup(fd);
    std::FILE* out = own < 0 ? nullptr : fdopen(own, "wb");
    if (out == nullptr) {
        if (own >= 0) {
            close(own);
        }
        throw OutputError(cannot_write(path, errno));
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_color> colors;
    for (std::uint32_t rgb : palette.colors()) {
        colors.push_back(png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                                   static_cast<png_byte>(rgb)});
    }
    ScaledRows rows(picture, Area{0, 0, picture.width(), picture.height()}, scale);
    // libpng reports its errors by longjmp: nothing above owns anything
    // that a jump past it would leak but what the handler frees.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        throw OutputError(std::string("cannot write ") + path);
    }
    png_init_io(png, out);
    const int depth = colors.size() <= 2 ? 1 : colors.size() <= 4 ? 2 : colors.size() <= 16 ? 4 : 8;
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width()), static_cast<png_uint_32>(rows.height()), depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    png_write_info(png, info);
    png_set_packing(png);
    for (int y = 0; y < rows.height(); ++y) {
        png_write_row(png, rows.row(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(out) != 0) {
        throw OutputError(cannot_write(path, errno));
    }
}

}  // namespace capture
