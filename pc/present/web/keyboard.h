// The page's keyboard: the console codes of the keys the page's key events
// bring, waiting for DOS console input to read them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "pc/present/web/keys.h"
#include "pc/text/cp932_table.h"

namespace pc::web {

class Keyboard {
public:
    explicit Keyboard(const text::Cp932Table& cp932) : cp932_(cp932) {}

    // One key event of the page; says what became of it.
    KeyDown press(std::string_view key, std::string_view code, Modifiers modifiers);
    // The next console code, if one waits.
    std::optional<std::uint8_t> next();
    // Forgets the keys typed so far: a new run starts with none.
    void clear() { codes_.clear(); }

private:
    const text::Cp932Table& cp932_;
    std::deque<std::uint8_t> codes_;
};

}  // namespace pc::web
