// 〓 (GETA MARK, 81ACh in CP932): what a character without a CP932 form
// becomes, as DOS/V input methods show an unknown character.
#pragma once

#include <string_view>

namespace pc::text {

inline constexpr std::string_view GETA_MARK = "\x81\xAC";

}  // namespace pc::text
