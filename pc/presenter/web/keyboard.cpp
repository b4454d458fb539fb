/*
 * Queues each key event's codes with its repeat flag; hand_over replays them in order, then
 * empties the queue.
 */
#include "pc/presenter/web/keyboard.h"

namespace pc::web {

KeyDown Keyboard::press(std::string_view key, std::string_view code, Modifiers modifiers, bool repeat)
{
    KeyDown down = translate_key_down(key, code, modifiers, cp932_);
    // Alt+Enter has no codes: only the caller learns of it, through the returned value.
    if (!down.codes.empty()) {
        typed_.push_back(Typed{down.codes, repeat});
    }
    return down;
}

void Keyboard::hand_over(KeyBuffer& keys)
{
    for (const Typed& typed : typed_) {
        if (typed.repeat) {
            keys.repeat(typed.codes);
        } else {
            keys.press(typed.codes);
        }
    }
    typed_.clear();
}

}  // namespace pc::web
