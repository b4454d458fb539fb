#include "output/temporary_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "output/output_error.h"
#include "output/signals_held.h"

namespace output {

namespace {

// ".NAME.XXXXXX": the name after a dot that hides it, then a dot and six
// letters or digits drawn at random.
constexpr char SUFFIX_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t SUFFIX_LENGTH = 6;
constexpr std::size_t ADDED_LENGTH = 2 + SUFFIX_LENGTH;
// Names drawn before giving up, should each be taken already.
constexpr int TRIES = 100;

// What the handler removes, set while the signals are blocked.  unlinkat
// is async-signal-safe, and a folder descriptor keeps the name short
// however long the path to it.
int folder_for_handler = -1;
char name_for_handler[NAME_MAX + 1];

void remove_for_signal(int)
{
    if (name_for_handler[0] != '\0') {
        ::unlinkat(folder_for_handler, name_for_handler, 0);
    }
}

// The longest name the folder's file system takes.
std::size_t longest_name(int folder)
{
    const long most = ::fpathconf(folder, _PC_NAME_MAX);
    return most > 0 && most < NAME_MAX ? static_cast<std::size_t>(most) : NAME_MAX;
}

// As much of name as leaves room for the dots and the suffix, cut between
// characters of UTF-8, never inside one.
std::string hidden_prefix(const std::string& name, std::size_t longest)
{
    std::size_t kept = std::min(name.size(), longest > ADDED_LENGTH ? longest - ADDED_LENGTH : 0);
    while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    return "." + name.substr(0, kept) + ".";
}

}  // namespace

TemporaryFile::TemporaryFile(int folder, const std::string& name, const std::string& shown) : folder_(folder)
{
    const std::string prefix = hidden_prefix(name, longest_name(folder));
    // The file and the handler's note of it come and go together: a signal
    // between the two would leave the file, or take away a name that was
    // not ours.
    const SignalsHeld held;
    int error = EEXIST;
    for (int i = 0; i < TRIES && !fd_.open() && error == EEXIST; ++i) {
        unsigned char drawn[SUFFIX_LENGTH];
        if (::getrandom(drawn, sizeof drawn, 0) != static_cast<ssize_t>(sizeof drawn)) {
            error = errno;
            break;
        }
        name_ = prefix;
        for (unsigned char d : drawn) {
            name_ += SUFFIX_LETTERS[d % (sizeof SUFFIX_LETTERS - 1)];
        }
        fd_ = Descriptor(::openat(folder, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        error = errno;
    }
    if (!fd_.open()) {
        name_.clear();
        throw OutputError(shown, error);
    }
    folder_for_handler = folder;
    name_.copy(name_for_handler, name_.size());
    name_for_handler[name_.size()] = '\0';
    signals_.emplace(pc::fatal_signals(), remove_for_signal);
}

TemporaryFile::~TemporaryFile()
{
    fd_.close();
    remove();
}

int TemporaryFile::rename_over(const std::string& name)
{
    if (!fd_.close() || ::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) {
        return errno;
    }
    const SignalsHeld held;
    name_.clear();
    name_for_handler[0] = '\0';
    signals_.reset();
    return 0;
}

Descriptor TemporaryFile::reopen() const { return Descriptor(::openat(folder_, name_.c_str(), O_RDONLY | O_CLOEXEC)); }

void TemporaryFile::remove()
{
    if (name_.empty()) {
        return;
    }
    const SignalsHeld held;
    ::unlinkat(folder_, name_.c_str(), 0);
    name_.clear();
    name_for_handler[0] = '\0';
    signals_.reset();
}

}  // namespace output
