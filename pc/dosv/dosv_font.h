// The DOS/V font service (INT 10h AX=1800h) backed by Japanese 16-dot bitmap
// fonts from the system's packages.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc {

struct FontFiles {
    std::string jis_x0208;   // Shinonome gothic, shnmk16.pcf.gz
    std::string unicode;     // efont, f16.pcf.gz
    std::string unifont_jp;  // unifont_jp.hex
    std::string jis_x0201;   // Shinonome gothic half-width, shnm8x16r.pcf.gz
};

// Font files are not installed; what() names each missing file and its
// package on a line of its own, then the command that installs them all.
class FontMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A font file that exists but cannot be read as the font it should be
// (damaged, empty, of another kind).
class FontUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folders find_font_files() looks in, in order: the X11 bitmap font
// folders (for shnmk16.pcf.gz and f16.pcf.gz) and Unifont's.  Besides the
// Debian ones, each folder of $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share) is searched.
struct FontFolders {
    std::vector<std::string> bitmap_fonts;
    std::vector<std::string> unifont;
};
FontFolders font_folders();

// Looks for the font files in the system's font folders.  Throws FontMissing
// naming every file that is not found.
FontFiles find_font_files();
FontFiles find_font_files(const FontFolders& folders);

class DosvFont {
public:
    // Cheap: a font file is read on the first request that needs it.
    explicit DosvFont(FontFiles files);
    ~DosvFont();
    DosvFont(const DosvFont&) = delete;
    DosvFont& operator=(const DosvFont&) = delete;

    // For 16 x 16, writes the 32-byte pattern of the Shift-JIS code (rows top
    // to bottom, two bytes each, most significant bit leftmost) and returns
    // true.  A code whose high byte is a single-byte character gets the two
    // half-width patterns side by side: the high byte's on the left, the low
    // byte's on the right, or blank there when the low byte is no single-byte
    // character (a text's terminator, a lead byte).  Undefined codes, the
    // user-defined area F040h-F9FCh and other sizes write nothing and return
    // false.  Throws FontUnreadable, naming the file and the Debian package to
    // reinstall, when a font the code needs cannot be read.
    bool read_pattern(std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination);

    // Writes the 16-byte 8 x 16 pattern of a single-byte character of CP932
    // (20h-7Eh, and the half-width katakana A1h-DFh): one byte per row, top
    // to bottom, most significant bit leftmost; returns true.  Any other byte
    // writes nothing and returns false.
    bool read_half_width_pattern(std::uint8_t byte, std::uint8_t* destination);

private:
    class Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace pc
