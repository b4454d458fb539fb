#include "programs/ravik-capture/png_still.h"

#include <png.h>
#include <string.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "programs/ravik-capture/scaled_rows.h"

namespace capture {

namespace {

// What libpng said when it gave up.  It tells by a callback that must not
// return, and a C library cannot pass an exception on, so the message is
// kept here for after the jump.
struct Trouble {
    char message[128] = "";
};

extern "C" void on_png_error(png_structp png, png_const_charp message)
{
    auto* trouble = static_cast<Trouble*>(png_get_error_ptr(png));
    std::strncpy(trouble->message, message, sizeof trouble->message - 1);
    png_longjmp(png, 1);
}

extern "C" void on_png_warning(png_structp, png_const_charp) {}

extern "C" void write_png_bytes(png_structp png, png_bytep bytes, png_size_t size)
{
    if (!static_cast<output::OutputFile*>(png_get_io_ptr(png))->write(bytes, size)) {
        png_error(png, "write failed");
    }
}

extern "C" void flush_png_nothing(png_structp) {}

}  // namespace

void write_png(output::OutputFile& file, const IndexedPicture& picture, const Palette& palette, int scale)
{
    Trouble trouble;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &trouble, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    std::vector<png_color> colors;
    for (std::uint32_t rgb : palette.colors()) {
        colors.push_back(
            png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)});
    }
    ScaledRows rows(picture, Area{0, 0, picture.width(), picture.height()}, scale);
    // libpng reports its errors by longjmp: nothing above owns anything
    // that a jump past it would leak but what the handler frees.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (file.failed()) {
            throw file.write_error();
        }
        // libpng's and zlib's words for it: "Out of memory", "insufficient
        // memory".
        if (strcasestr(trouble.message, "memory") != nullptr) {
            throw std::bad_alloc();
        }
        throw output::OutputError("cannot write " + file.shown() + ": " + trouble.message);
    }
    png_set_write_fn(png, &file, write_png_bytes, flush_png_nothing);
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
}

}  // namespace capture
