// glibc's <elf.h> declares the two tables read here; libelf would be one
// more library to load at every start for a look at them.
#include "programs/ravik/elf_segments.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ravik {

namespace {

using Header = ElfW(Ehdr);
using SegmentEntry = ElfW(Phdr);

// The class of objects this process loads: ELFCLASS64 on a 64-bit machine.
constexpr unsigned char OWN_CLASS = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// bytes read from offset, fewer at the end of the file, none on an error.
std::size_t read_at(int fd, void* destination, std::size_t bytes, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n =
            ::pread(fd, static_cast<char*>(destination) + done, bytes - done, static_cast<off_t>(offset + done));
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

std::optional<std::string> cut_short(const std::filesystem::path& path)
{
    const OpenFile file(path);
    struct stat status {};
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0) {
        return std::nullopt;
    }
    const auto file_bytes = static_cast<std::uint64_t>(status.st_size);
    const auto short_of = [file_bytes](std::uint64_t needed) {
        return "cut short: " + std::to_string(file_bytes) + " bytes of at least " + std::to_string(needed);
    };

    Header header{};
    const std::size_t header_bytes = read_at(file.fd(), &header, sizeof header, 0);
    if (header_bytes <= EI_CLASS || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != OWN_CLASS) {
        return std::nullopt;
    }
    if (header_bytes < sizeof header) {
        return short_of(sizeof header);
    }
    if (header.e_phentsize != sizeof(SegmentEntry)) {
        return std::nullopt;
    }
    const std::uint64_t table_end = header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(SegmentEntry);
    if (header.e_phoff > file_bytes || table_end > file_bytes) {
        return short_of(std::max<std::uint64_t>(header.e_phoff, table_end));
    }
    std::vector<SegmentEntry> segments(header.e_phnum);
    const std::size_t table_bytes = segments.size() * sizeof(SegmentEntry);
    if (read_at(file.fd(), segments.data(), table_bytes, header.e_phoff) != table_bytes) {
        return short_of(table_end);
    }
    std::uint64_t needed = 0;
    for (const SegmentEntry& segment : segments) {
        // Compared without the sum, which a damaged entry could overflow.
        const std::uint64_t start = segment.p_offset;
        const std::uint64_t bytes = segment.p_filesz;
        if (bytes > 0 && (start > file_bytes || bytes > file_bytes - start)) {
            needed = std::max({needed, start, start + bytes});
        }
    }
    if (needed > 0) {
        return short_of(needed);
    }
    return std::nullopt;
}

}  // namespace ravik
