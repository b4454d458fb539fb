/*
 * Collects CP932 bytes and prints them as UTF-8; a flush keeps back a character whose bytes have
 * not all come.
 */
#include "pc/presenter/web/page_console.h"

#include "pc/presenter/web/page_calls.h"

namespace pc::web {

void PageConsole::flush()
{
    const std::size_t whole = pending_.size() - incomplete_tail(pending_);
    print(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
}

void PageConsole::finish()
{
    // Nothing is held back here: even an incomplete last character is converted.
    print(pending_);
    pending_.clear();
}

void PageConsole::print(std::string_view cp932)
{
    if (cp932.empty()) {
        return;
    }
    const std::string text = cp932_.to_utf8(cp932);
    ravik_page_print(text.data(), static_cast<int>(text.size()));
}

}  // namespace pc::web
