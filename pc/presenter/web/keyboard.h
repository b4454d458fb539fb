// The page's keyboard: the console codes of the keys the page's key events
// bring, kept until the PC takes them.  Key events come whenever the page
// has control, between the PC's pauses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard/key_buffer.h"
#include "pc/presenter/web/keys.h"
#include "pc/text/cp932_table.h"

namespace pc::web {

class Keyboard {
public:
    explicit Keyboard(const text::Cp932Table& cp932) : cp932_(cp932) {}

    // One key event of the page, a first press or the repeat of a key held
    // down; says what became of it.
    KeyDown press(std::string_view key, std::string_view code, Modifiers modifiers, bool repeat);
    // Hands the keys typed since the last call to the PC.
    void hand_over(KeyBuffer& keys);
    // Forgets the keys typed so far: a new run starts with none.
    void clear() { typed_.clear(); }

private:
    struct Typed {
        std::string codes;
        bool repeat = false;
    };

    const text::Cp932Table& cp932_;
    std::vector<Typed> typed_;
};

}  // namespace pc::web
