#include "pc/present/web/keyboard.h"

namespace pc::web {

KeyDown Keyboard::press(std::string_view key, std::string_view code, Modifiers modifiers)
{
    KeyDown down = translate_key_down(key, code, modifiers, cp932_);
    for (char c : down.codes) {
        codes_.push_back(static_cast<std::uint8_t>(c));
    }
    return down;
}

std::optional<std::uint8_t> Keyboard::next()
{
    if (codes_.empty()) {
        return std::nullopt;
    }
    const std::uint8_t c = codes_.front();
    codes_.pop_front();
    return c;
}

}  // namespace pc::web
