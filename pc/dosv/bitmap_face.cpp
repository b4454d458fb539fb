#include "pc/dosv/bitmap_face.h"

#include FT_BDF_H
#include <strings.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace pc {

namespace {

// 26.6 fixed point, FreeType's unit for metrics.
constexpr int FT_FRACTION_BITS = 6;

// JIS fonts name their charset by standard and year: JISX0208.1983-0,
// JISX0208.1990-0, JISX0201.1976-0.
const char* const JIS_X0208_REGISTRY = "JISX0208";
const char* const JIS_X0201_REGISTRY = "JISX0201";

// Out of memory is no fault of the font file.
void throw_if_out_of_memory(FT_Error error)
{
    if (error == FT_Err_Out_Of_Memory) {
        throw std::bad_alloc();
    }
}

std::vector<FT_Byte> read_gzip_file(const std::string& path)
{
    // gzread also reads a file that is not compressed, as it is.  zlib
    // leaves errno 0 when it is memory, not the file, that it lacks.
    errno = 0;
    std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) {
        if (errno == 0 || errno == ENOMEM) {
            throw std::bad_alloc();
        }
        throw FontUnreadable(path + ": cannot be opened");
    }
    constexpr unsigned CHUNK_BYTES = 256 * 1024;
    gzbuffer(file.get(), CHUNK_BYTES);
    std::vector<FT_Byte> bytes;
    for (;;) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + CHUNK_BYTES);
        const int read_bytes = gzread(file.get(), bytes.data() + old_size, CHUNK_BYTES);
        if (read_bytes < 0) {
            int error = Z_OK;
            gzerror(file.get(), &error);
            if (error == Z_MEM_ERROR) {
                throw std::bad_alloc();
            }
            throw FontUnreadable(path + ": not a readable gzip file");
        }
        bytes.resize(old_size + static_cast<std::size_t>(read_bytes));
        if (read_bytes == 0) {
            // A stream cut short ends like a whole one, with an error kept.
            int error = Z_OK;
            gzerror(file.get(), &error);
            if (error != Z_OK) {
                throw FontUnreadable(path + ": a damaged gzip file");
            }
            return bytes;
        }
    }
}

}  // namespace

FreeTypeLibrary::FreeTypeLibrary()
{
    FT_Library library = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&library); error != 0) {
        throw_if_out_of_memory(error);
        throw FontUnreadable("FreeType cannot start");
    }
    library_.reset(library);
}

BitmapFace::BitmapFace(const FreeTypeLibrary& library, const std::string& path, Encoding encoding)
    : file_bytes_(read_gzip_file(path))
{
    FT_Face face = nullptr;
    if (const FT_Error error =
            FT_New_Memory_Face(library.get(), file_bytes_.data(), static_cast<FT_Long>(file_bytes_.size()), 0, &face);
        error != 0) {
        throw_if_out_of_memory(error);
        throw FontUnreadable(path + ": not a font FreeType can read");
    }
    face_.reset(face);

    // A bitmap font has strikes rather than outlines; it must have one of
    // the cell's height.
    int strike = 0;
    while (strike < face->num_fixed_sizes && face->available_sizes[strike].height != CellPattern::HEIGHT_DOTS) {
        ++strike;
    }
    if (strike == face->num_fixed_sizes || FT_Select_Size(face, strike) != 0) {
        throw FontUnreadable(path + ": has no 16-dot strike");
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    ascent_dots_ = static_cast<int>(metrics.ascender >> FT_FRACTION_BITS);
    select_charmap(path, encoding);
}

void BitmapFace::select_charmap(const std::string& path, Encoding encoding)
{
    FT_Face face = face_.get();
    if (encoding == Encoding::unicode) {
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
            throw FontUnreadable(path + ": has no Unicode character map");
        }
        return;
    }
    // FreeType knows no JIS encoding: the PCF driver gives a font of any
    // charset other than ISO 10646 one character map without an encoding,
    // whose codes are the font's own (for JIS X 0208, the JIS code; for JIS
    // X 0201, the byte).  Nothing selects it by itself, so check the charset
    // and set it.
    const bool jis_x0208 = encoding == Encoding::jis_x0208;
    const char* registry = jis_x0208 ? JIS_X0208_REGISTRY : JIS_X0201_REGISTRY;
    const char* charset_encoding = nullptr;
    const char* charset_registry = nullptr;
    if (FT_Get_BDF_Charset_ID(face, &charset_encoding, &charset_registry) != 0 ||
        strncasecmp(charset_registry, registry, std::strlen(registry)) != 0) {
        throw FontUnreadable(path + (jis_x0208 ? ": is not a JIS X 0208 font" : ": is not a JIS X 0201 font"));
    }
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_NONE && FT_Set_Charmap(face, face->charmaps[i]) == 0) {
            return;
        }
    }
    throw FontUnreadable(path + ": has no JIS character map");
}

std::optional<CellPattern> BitmapFace::cell(std::uint32_t char_code) const
{
    return placed_glyph<CellPattern>(char_code);
}

std::optional<HalfCellPattern> BitmapFace::half_cell(std::uint32_t char_code) const
{
    return placed_glyph<HalfCellPattern>(char_code);
}

template <typename Pattern>
std::optional<Pattern> BitmapFace::placed_glyph(std::uint32_t char_code) const
{
    FT_Face face = face_.get();
    const FT_UInt glyph_index = FT_Get_Char_Index(face, char_code);
    if (glyph_index == 0 || FT_Load_Glyph(face, glyph_index, FT_LOAD_DEFAULT) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot glyph = face->glyph;
    // A glyph of the other width (a half-width one in a full-width cell) is
    // no character of this cell.
    if ((glyph->advance.x >> FT_FRACTION_BITS) != Pattern::WIDTH_DOTS || glyph->format != FT_GLYPH_FORMAT_BITMAP ||
        glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return std::nullopt;
    }

    // The bitmap is the glyph's box: bitmap_top dots above the baseline and
    // bitmap_left dots right of the cell's left edge.  Rows are `pitch`
    // bytes apart (the PCF driver pads them to four bytes).
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int top_row = ascent_dots_ - glyph->bitmap_top;
    Pattern pattern;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            if ((source[column / 8] & (0x80 >> (column % 8))) != 0) {
                pattern.set_dot(top_row + static_cast<int>(row), glyph->bitmap_left + static_cast<int>(column));
            }
        }
    }
    return pattern;
}

}  // namespace pc
