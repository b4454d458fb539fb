// The Debian packages that install the font files: named when a file is
// missing and when one cannot be read.
#pragma once

namespace pc::font_package {

inline constexpr char SHINONOME[] = "xfonts-shinonome";
inline constexpr char EFONT[] = "xfonts-efont-unicode";
inline constexpr char UNIFONT[] = "unifont";

}  // namespace pc::font_package
