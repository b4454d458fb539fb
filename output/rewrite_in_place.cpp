#include "output/rewrite_in_place.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "output/output_error.h"
#include "output/signals_held.h"

namespace output {

namespace {

constexpr std::size_t COPY_BYTES = 64 * 1024;
// st_blocks counts in these, whatever the file system's own blocks.
constexpr unsigned long long STAT_BLOCK_BYTES = 512;

// Copies size bytes from the start of from to the start of to: 0, or the
// errno value of the read or write that failed.
int copy_bytes(int from, int to, off_t size)
{
    std::vector<unsigned char> buffer(COPY_BYTES);
    for (off_t at = 0; at < size;) {
        const auto wanted = static_cast<std::size_t>(std::min<off_t>(size - at, COPY_BYTES));
        const ssize_t got = ::pread(from, buffer.data(), wanted, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? errno : EIO;
        }
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::pwrite(to, buffer.data() + put, static_cast<std::size_t>(got - put), at + put);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return n < 0 ? errno : EIO;
            }
            put += n;
        }
        at += got;
    }
    return 0;
}

off_t size_of(int fd, const std::string& shown)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        throw OutputError(shown, errno);
    }
    return status.st_size;
}

// Whether the free space holds what the file lacks of size bytes, for a
// file system that cannot reserve: 0, or the errno value.
int look_at_free_space(int target, off_t size)
{
    struct stat status {};
    struct statvfs disk {};
    if (::fstat(target, &status) != 0 || ::fstatvfs(target, &disk) != 0) {
        return errno;
    }
    const unsigned long long block = disk.f_frsize != 0 ? disk.f_frsize : disk.f_bsize;
    const unsigned long long wanted = (static_cast<unsigned long long>(size) + block - 1) / block * block;
    const unsigned long long held = static_cast<unsigned long long>(status.st_blocks) * STAT_BLOCK_BYTES;
    const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * block;
    return wanted > held && wanted - held > free ? ENOSPC : 0;
}

// Makes sure that the file has its blocks for size bytes, leaving its size
// and bytes as they are: 0, or the errno value.
int reserve(int target, off_t size, off_t old_size)
{
    if (::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) == 0) {
        return 0;
    }
    const int error = errno;
    // NFS before 4.2, ext4 on a file without extents, some FUSE file
    // systems: no reservation, only a look.
    if (error == EOPNOTSUPP || error == ENOSYS) {
        return look_at_free_space(target, size);
    }
    // A reservation cut short keeps the blocks it took past the end of the
    // file until the file is next cut; cutting it to its own size gives
    // them back (ext4, XFS, tmpfs) and changes no byte.
    ::ftruncate(target, old_size);
    return error;
}

}  // namespace

Descriptor memory_file(const std::string& shown)
{
    Descriptor memory(::memfd_create("output", MFD_CLOEXEC));
    if (!memory.open()) {
        throw OutputError(shown, errno);
    }
    return memory;
}

Descriptor copy_to_memory(int from, const std::string& shown)
{
    Descriptor memory = memory_file(shown);
    if (const int error = copy_bytes(from, memory.get(), size_of(from, shown)); error != 0) {
        throw OutputError(shown, error);
    }
    return memory;
}

void rewrite_in_place(Descriptor target, int content, const std::string& shown)
{
    const off_t old_size = size_of(target.get(), shown);
    const off_t size = size_of(content, shown);
    const SignalsHeld held;
    if (const int error = reserve(target.get(), size, old_size); error != 0) {
        throw OutputError(shown, error);
    }
    int error = copy_bytes(content, target.get(), size);
    if (error == 0 && ::ftruncate(target.get(), size) != 0) {
        error = errno;
    }
    if (error == 0 && !target.close()) {
        error = errno;
    }
    if (error != 0) {
        throw OutputError(shown, error);
    }
}

}  // namespace output
