// Finding the font files the DOS/V font service reads.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "pc/dosv/dosv_font.h"

namespace pc {

namespace {

const char* const DEFAULT_XDG_DATA_DIRS = "/usr/local/share:/usr/share";

struct WantedFile {
    const char* file_name;
    const char* what;
    const char* debian_package;
};

const WantedFile JIS_X0208_FONT{"shnmk16.pcf.gz", "the 16-dot Japanese font", "xfonts-shinonome"};
const WantedFile JIS_X0201_FONT{"shnm8x16r.pcf.gz", "the 8-dot half-width Japanese font", "xfonts-shinonome"};
const WantedFile UNICODE_FONT{"f16.pcf.gz", "the 16-dot Unicode font", "xfonts-efont-unicode"};
const WantedFile UNIFONT{"unifont_jp.hex", "the Unicode font", "unifont"};

void add_folder(std::vector<std::string>& folders, std::string folder)
{
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(std::move(folder));
    }
}

// The data folders $XDG_DATA_DIRS names; relative entries are ignored, as
// the XDG base directory rules ask.
std::vector<std::string> xdg_data_dirs()
{
    const char* variable = std::getenv("XDG_DATA_DIRS");
    std::string_view list = variable != nullptr && *variable != '\0' ? variable : DEFAULT_XDG_DATA_DIRS;
    std::vector<std::string> dirs;
    while (!list.empty()) {
        std::string_view dir = list.substr(0, list.find(':'));
        list.remove_prefix(std::min(list.size(), dir.size() + 1));
        if (!dir.empty() && dir.front() == '/') {
            dirs.emplace_back(dir);
        }
    }
    return dirs;
}

std::string find_file(const std::vector<std::string>& folders, const WantedFile& wanted)
{
    for (const std::string& folder : folders) {
        std::filesystem::path path = std::filesystem::path(folder) / wanted.file_name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            return path.string();
        }
    }
    throw FontMissing(std::string("ravik: ") + wanted.what + " " + wanted.file_name +
                      " is not installed (Debian package " + wanted.debian_package + ")");
}

}  // namespace

FontFolders font_folders()
{
    FontFolders folders;
    add_folder(folders.bitmap_fonts, "/usr/share/fonts/X11/misc");
    add_folder(folders.bitmap_fonts, "/usr/local/share/fonts/X11/misc");
    add_folder(folders.unifont, "/usr/share/unifont");
    for (const std::string& dir : xdg_data_dirs()) {
        add_folder(folders.bitmap_fonts, dir + "/fonts/X11/misc");
        add_folder(folders.unifont, dir + "/unifont");
    }
    return folders;
}

FontFiles find_font_files() { return find_font_files(font_folders()); }

FontFiles find_font_files(const FontFolders& folders)
{
    FontFiles files;
    files.jis_x0208 = find_file(folders.bitmap_fonts, JIS_X0208_FONT);
    files.unicode = find_file(folders.bitmap_fonts, UNICODE_FONT);
    files.unifont_jp = find_file(folders.unifont, UNIFONT);
    files.jis_x0201 = find_file(folders.bitmap_fonts, JIS_X0201_FONT);
    return files;
}

}  // namespace pc
