// Finding the font files the DOS/V font service reads.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "pc/dosv/dosv_font.h"
#include "pc/dosv/font_packages.h"

namespace pc {

namespace {

const char* const DEFAULT_XDG_DATA_DIRS = "/usr/local/share:/usr/share";

struct WantedFile {
    const char* file_name;
    const char* what;
    const char* debian_package;
};

const WantedFile JIS_X0208_FONT{"shnmk16.pcf.gz", "the 16-dot Japanese font", font_package::SHINONOME};
const WantedFile JIS_X0201_FONT{"shnm8x16r.pcf.gz", "the 8-dot half-width Japanese font", font_package::SHINONOME};
const WantedFile UNICODE_FONT{"f16.pcf.gz", "the 16-dot Unicode font", font_package::EFONT};
const WantedFile UNIFONT{"unifont_jp.hex", "the Unicode font", font_package::UNIFONT};

// Adds a name to a list unless it is there already.
void add_once(std::vector<std::string>& names, std::string name)
{
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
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

// The files that are not found, and one line for each.
class MissingFiles {
public:
    std::string find(const std::vector<std::string>& folders, const WantedFile& wanted)
    {
        for (const std::string& folder : folders) {
            std::filesystem::path path = std::filesystem::path(folder) / wanted.file_name;
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error)) {
                return path.string();
            }
        }
        message_ += std::string("ravik: ") + wanted.what + " " + wanted.file_name +
                    " is not installed (Debian package " + wanted.debian_package + ")\n";
        add_once(packages_, wanted.debian_package);
        return {};
    }

    // Ends with the one command that installs every package named.
    void throw_if_any() const
    {
        if (packages_.empty()) {
            return;
        }
        std::string command = "apt-get install";
        for (const std::string& package : packages_) {
            command += " " + package;
        }
        throw FontMissing(message_ + "ravik: install them with: " + command);
    }

private:
    std::string message_;
    std::vector<std::string> packages_;
};

}  // namespace

FontFolders font_folders()
{
    FontFolders folders;
    add_once(folders.bitmap_fonts, "/usr/share/fonts/X11/misc");
    add_once(folders.bitmap_fonts, "/usr/local/share/fonts/X11/misc");
    add_once(folders.unifont, "/usr/share/unifont");
    for (const std::string& dir : xdg_data_dirs()) {
        add_once(folders.bitmap_fonts, dir + "/fonts/X11/misc");
        add_once(folders.unifont, dir + "/unifont");
    }
    return folders;
}

FontFiles find_font_files() { return find_font_files(font_folders()); }

FontFiles find_font_files(const FontFolders& folders)
{
    MissingFiles missing;
    FontFiles files;
    files.jis_x0208 = missing.find(folders.bitmap_fonts, JIS_X0208_FONT);
    files.jis_x0201 = missing.find(folders.bitmap_fonts, JIS_X0201_FONT);
    files.unicode = missing.find(folders.bitmap_fonts, UNICODE_FONT);
    files.unifont_jp = missing.find(folders.unifont, UNIFONT);
    missing.throw_if_any();
    return files;
}

}  // namespace pc
