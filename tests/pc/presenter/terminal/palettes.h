// The 16 colors common terminals come with, and how bright a color looks:
// what the tests of the 16-color picture measure contrast with.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace pc::terminal::testing {

using Palette16 = std::array<std::uint32_t, 16>;

inline constexpr Palette16 XTERM_PALETTE{0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                         0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
inline constexpr Palette16 LINUX_CONSOLE_PALETTE{0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                                 0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                                 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
// GNOME Terminal, Terminator, Tilix.
inline constexpr Palette16 TANGO_PALETTE{0x2E3436, 0xCC0000, 0x4E9A06, 0xC4A000, 0x3465A4, 0x75507B,
                                         0x06989A, 0xD3D7CF, 0x555753, 0xEF2929, 0x8AE234, 0xFCE94F,
                                         0x729FCF, 0xAD7FA8, 0x34E2E2, 0xEEEEEC};
// GNOME's own (VTE).
inline constexpr Palette16 GNOME_PALETTE{0x171421, 0xC01C28, 0x26A269, 0xA2734C, 0x12488B, 0xA347BA,
                                         0x2AA1B3, 0xD0CFCC, 0x5E5C64, 0xF66151, 0x33DA7A, 0xE9AD0C,
                                         0x2A7BDE, 0xC061CB, 0x33C7DE, 0xFFFFFF};

// WCAG 2's relative luminance of an sRGB color.
inline double luminance(std::uint32_t rgb)
{
    const auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

}  // namespace pc::terminal::testing
