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
};

// A font file is not installed; what() is one line naming the package.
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

// Looks for the font files in the system's font folders.  Throws FontMissing.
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
    // true.  Undefined codes, the user-defined area F040h-F9FCh and other
    // sizes write nothing and return false.  Throws FontUnreadable, naming
    // the file and the Debian package to reinstall, when the font the code
    // needs cannot be read.
    bool read_pattern(std::uint16_t code, std::uint8_t width, std::uint8_t height,
                      std::uint8_t* destination);

private:
    class Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace pc
