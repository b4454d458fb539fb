#include "programs/ravik/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "pc/present/window/named_desktops.h"

namespace pc {

namespace {

constexpr char MODULE_FILE[] = "ravik-window.so";
constexpr char ENTRY[] = "ravik_open_window_host";

}  // namespace

std::unique_ptr<Host> open_window_module()
{
    const NamedDesktops desktops = named_desktops();
    if (!desktops.any()) {
        return nullptr;
    }
    // Beside the program in the build tree; where the install puts it,
    // relative to the program's folder, once installed.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) {
        return nullptr;
    }
    for (const std::filesystem::path& path :
         {folder / MODULE_FILE, folder / RAVIK_WINDOW_MODULE_FROM_PROGRAM / MODULE_FILE}) {
        // Loaded for good: the host's code lives in it.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            continue;
        }
        using Open = Host* (*)(const NamedDesktops*);
        if (auto open = reinterpret_cast<Open>(::dlsym(module, ENTRY))) {
            return std::unique_ptr<Host>(open(&desktops));
        }
        ::dlclose(module);
    }
    return nullptr;
}

}  // namespace pc
