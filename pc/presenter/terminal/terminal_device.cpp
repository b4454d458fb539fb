/*
 * Asks the kernel for a terminal's device number and repacks its bits into the C library's dev_t,
 * whose layout differs.
 */
#include "pc/presenter/terminal/terminal_device.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace pc::terminal {

std::optional<dev_t> terminal_device(int fd)
{
    unsigned int device = 0;
    if (fd < 0 || ::ioctl(fd, TIOCGDEV, &device) != 0) {
        return std::nullopt;
    }
    return from_kernel_device(device);
}

dev_t from_kernel_device(unsigned int device)
{
    constexpr unsigned int MAJOR_SHIFT = 8;
    constexpr unsigned int MAJOR_BITS = 0xfff;
    constexpr unsigned int LOW_MINOR_BITS = 0xff;
    constexpr unsigned int HIGH_MINOR_SHIFT = 12;
    constexpr unsigned int HIGH_MINOR_BITS = 0xfff00;
    // Shifting by 12 puts the high minor bits just above the low eight, and the mask drops major
    // bits: 0x108801 gives major 0x88, minor 0x101.
    return makedev((device >> MAJOR_SHIFT) & MAJOR_BITS,
                   (device & LOW_MINOR_BITS) | ((device >> HIGH_MINOR_SHIFT) & HIGH_MINOR_BITS));
}

}  // namespace pc::terminal
