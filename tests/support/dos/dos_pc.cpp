/*
 * Holds what the PCs share: the store of files a batch made, and the factory that turns a Kind
 * into a PC. File names are put in capitals both on storing and on lookup, so a test may ask in
 * either case. The test names come from a PC made just to be asked for its name.
 */
#include "tests/support/dos/dos_pc.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tests/support/dos/boot_disk_pc.h"
#include "tests/support/dos/dosbox_pc.h"

namespace dos_pc {

namespace {

std::string upper(std::string name)
{
    // toupper is undefined for negative values, which a Shift-JIS byte in a signed char would be;
    // hence unsigned char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

}  // namespace

void Files::put(const std::string& name, std::string bytes) { files_[upper(name)] = std::move(bytes); }

const std::string& Files::read(const std::string& name) const
{
    const auto file = files_.find(upper(name));
    if (file == files_.end()) {
        throw std::runtime_error(name + " was not made");
    }
    return file->second;
}

bool Files::exists(const std::string& name) const { return files_.contains(upper(name)); }

std::unique_ptr<DosPc> make(Kind kind)
{
    switch (kind) {
    case Kind::dosbox: return std::make_unique<DosboxPc>();
    case Kind::qemu: return boot_disk::qemu();
    case Kind::bochs: return boot_disk::bochs();
    }
    // Reached only by a value cast to Kind from outside its enumerators.
    throw std::invalid_argument("no such PC");
}

const std::vector<Kind>& every_kind()
{
    static const std::vector<Kind> kinds = {Kind::dosbox, Kind::qemu, Kind::bochs};
    return kinds;
}

std::string name_of(const ::testing::TestParamInfo<Kind>& info) { return make(info.param)->name(); }

void PrintTo(Kind kind, std::ostream* out) { *out << make(kind)->name(); }

}  // namespace dos_pc
