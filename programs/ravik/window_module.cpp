#include "programs/ravik/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "pc/presenter/window/named_desktops.h"
#include "programs/ravik/elf_segments.h"

namespace ravik {

namespace {

constexpr char MODULE_FILE[] = "ravik-window.so";
constexpr char ENTRY[] = "ravik_open_window_presenter";
constexpr char PACKAGE[] = " (Debian package ravik-window)";

// The presenter from the module at path, or nullptr and why; loaded tells
// whether the module itself was sound, so that the fault is the desktop's.
std::unique_ptr<pc::Presenter> open_from(const std::filesystem::path& path, const pc::NamedDesktops& desktops,
                                         std::string& why_not, bool& loaded)
{
    if (const std::optional<std::string> damage = cut_short(path)) {
        why_not = path.string() + " is " + *damage + "; reinstall it" + PACKAGE;
        return nullptr;
    }
    // Loaded for good: the presenter's code lives in it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why_not = ::dlerror();
        return nullptr;
    }
    using Open = pc::Presenter* (*)(const pc::NamedDesktops*, std::string*);
    auto open = reinterpret_cast<Open>(::dlsym(module, ENTRY));
    if (open == nullptr) {
        ::dlclose(module);
        why_not = path.string() + " is no window module of ravik's";
        return nullptr;
    }
    loaded = true;
    return std::unique_ptr<pc::Presenter>(open(&desktops, &why_not));
}

}  // namespace

std::unique_ptr<pc::Presenter> open_window_module(std::string& why_not)
{
    const pc::NamedDesktops desktops = pc::named_desktops();
    if (!desktops.any()) {
        if (desktops.any_named()) {
            why_not = pc::wayland_not_findable(desktops);
        }
        return nullptr;
    }
    // Beside the program in the build tree; where the install puts it,
    // relative to the program's folder, once installed.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) {
        why_not = "the program's own folder is unknown: " + error.message();
        return nullptr;
    }
    const std::filesystem::path installed = (folder / RAVIK_WINDOW_MODULE_FROM_PROGRAM).lexically_normal();
    for (const std::filesystem::path& path : {folder / MODULE_FILE, installed / MODULE_FILE}) {
        if (!std::filesystem::exists(path, error) && !error) {
            continue;
        }
        // The first module found that fails says why, unless another opens
        // the window; one that loaded met the desktop another would meet.
        std::string why;
        bool loaded = false;
        std::unique_ptr<pc::Presenter> presenter = open_from(path, desktops, why, loaded);
        if (presenter) {
            why_not.clear();
            return presenter;
        }
        if (why_not.empty()) {
            why_not = why;
        }
        if (loaded) {
            return nullptr;
        }
    }
    if (why_not.empty()) {
        why_not =
            std::string(MODULE_FILE) + " is in neither " + folder.string() + " nor " + installed.string() + PACKAGE;
    }
    return nullptr;
}

}  // namespace ravik
