// The DOS/V font service.  A DOS/V video BIOS answers INT 10h AX=1800h with
// the pattern of a double-byte character from its font ROM or font driver.
// Here the JIS X 0208 characters come from Shinonome's 16-dot gothic by their
// JIS code, and the single-byte characters from the same family's 8 x 16 JIS
// X 0201 font, which holds both the Roman letters and the katakana.  A
// program that pairs a text's bytes into codes without regard to character
// boundaries asks for codes whose high byte is a single-byte character: it
// gets the two half-width characters side by side in one 16-dot cell.
// CP932's own additions (NEC row 13 and the IBM kanji in both of their
// places) have no JIS X 0208 code: they go through iconv to Unicode and come
// from efont, whose kanji are Shinonome's design, or, for the few it lacks,
// from Unifont.  Each font is opened on the first request that needs it; a
// font file that cannot be read then is a fault of the installation,
// reported with the package that puts it right.
#include "pc/dosv/dosv_font.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "pc/dosv/bitmap_face.h"
#include "pc/dosv/cell_pattern.h"
#include "pc/dosv/font_packages.h"
#include "pc/dosv/unifont_hex.h"
#include "pc/text/cp932.h"
#include "pc/text/shift_jis.h"

namespace pc {

namespace {

// A font file, opened on the first request that needs it.
template <typename Font>
class OpenedOnce {
public:
    explicit OpenedOnce(const char* debian_package) : debian_package_(debian_package) {}

    template <typename Open>
    Font& get(Open open)
    {
        if (!font_) {
            try {
                font_ = open();
            } catch (const FontUnreadable& broken) {
                throw FontUnreadable(std::string("ravik: ") + broken.what() + "; reinstall the Debian package " +
                                     debian_package_);
            }
        }
        return *font_;
    }

private:
    const char* debian_package_;
    std::unique_ptr<Font> font_;
};

}  // namespace

class DosvFont::Fonts {
public:
    explicit Fonts(FontFiles files) : files_(std::move(files)) {}

    std::optional<CellPattern> jis_x0208_cell(std::uint16_t code)
    {
        BitmapFace& face = jis_x0208_.get([this] {
            return std::make_unique<BitmapFace>(library(), files_.jis_x0208, BitmapFace::Encoding::jis_x0208);
        });
        return face.cell(jis_from_shift_jis(code));
    }

    // Only the single-byte characters: the font's other codes are no
    // characters of CP932.
    std::optional<HalfCellPattern> half_width_cell(std::uint8_t byte)
    {
        if (!shift_jis::is_single_byte_character(byte)) {
            return std::nullopt;
        }
        BitmapFace& face = jis_x0201_.get([this] {
            return std::make_unique<BitmapFace>(library(), files_.jis_x0201, BitmapFace::Encoding::jis_x0201);
        });
        return face.half_cell(byte);
    }

    std::optional<CellPattern> extension_cell(std::uint16_t code)
    {
        if (!decoder_) {
            decoder_ = std::make_unique<text::Cp932Decoder>();
        }
        const std::optional<char32_t> character = decoder_->decode(code);
        if (!character) {
            return std::nullopt;
        }
        BitmapFace& face = unicode_.get(
            [this] { return std::make_unique<BitmapFace>(library(), files_.unicode, BitmapFace::Encoding::unicode); });
        if (std::optional<CellPattern> cell = face.cell(*character)) {
            return cell;
        }
        return unifont_.get([this] { return std::make_unique<UnifontHex>(files_.unifont_jp); }).cell(*character);
    }

private:
    const FreeTypeLibrary& library()
    {
        if (!library_) {
            library_ = std::make_unique<FreeTypeLibrary>();
        }
        return *library_;
    }

    FontFiles files_;
    // The library is declared before the faces so that it is done last.
    std::unique_ptr<FreeTypeLibrary> library_;
    OpenedOnce<BitmapFace> jis_x0208_{font_package::SHINONOME};
    OpenedOnce<BitmapFace> jis_x0201_{font_package::SHINONOME};
    OpenedOnce<BitmapFace> unicode_{font_package::EFONT};
    OpenedOnce<UnifontHex> unifont_{font_package::UNIFONT};
    std::unique_ptr<text::Cp932Decoder> decoder_;
};

namespace {

// Two half-width cells side by side in one full-width cell.
CellPattern side_by_side(const HalfCellPattern& left, const std::optional<HalfCellPattern>& right)
{
    CellPattern pattern;
    for (int row = 0; row < CellPattern::HEIGHT_DOTS; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        pattern.bytes[r * CellPattern::ROW_BYTES] = left.bytes[r];
        pattern.bytes[r * CellPattern::ROW_BYTES + 1] = right ? right->bytes[r] : 0;
    }
    return pattern;
}

}  // namespace

DosvFont::DosvFont(FontFiles files) : fonts_(std::make_unique<Fonts>(std::move(files))) {}

DosvFont::~DosvFont() = default;

bool DosvFont::read_pattern(std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination)
{
    if (width != CellPattern::WIDTH_DOTS || height != CellPattern::HEIGHT_DOTS) {
        return false;
    }
    std::optional<CellPattern> cell;
    switch (cp932_area(code)) {
    case Cp932Area::half_width_pair:
        if (std::optional<HalfCellPattern> left = fonts_->half_width_cell(shift_jis::lead_byte(code))) {
            cell = side_by_side(*left, fonts_->half_width_cell(shift_jis::trail_byte(code)));
        }
        break;
    case Cp932Area::jis_x0208: cell = fonts_->jis_x0208_cell(code); break;
    case Cp932Area::nec_special:
    case Cp932Area::nec_selected_ibm:
    case Cp932Area::ibm: cell = fonts_->extension_cell(code); break;
    case Cp932Area::user_defined:
    case Cp932Area::not_double_byte: break;
    }
    if (!cell) {
        return false;
    }
    std::copy(cell->bytes.begin(), cell->bytes.end(), destination);
    return true;
}

bool DosvFont::read_half_width_pattern(std::uint8_t byte, std::uint8_t* destination)
{
    std::optional<HalfCellPattern> cell = fonts_->half_width_cell(byte);
    if (!cell) {
        return false;
    }
    std::copy(cell->bytes.begin(), cell->bytes.end(), destination);
    return true;
}

}  // namespace pc
