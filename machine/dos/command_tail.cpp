#include "machine/dos/command_tail.h"

static uint8_t is_separator(char c) { return c == ' ' || c == '\t'; }

uint8_t split_command_tail(char* text, uint8_t length, char* arguments[MAX_ARGUMENTS])
{
    uint8_t count = 0;
    uint8_t from = 0;
    // The argument is built where it starts: dropping quotes only ever
    // moves its bytes to the left.
    while (from < length) {
        if (is_separator(text[from])) {
            ++from;
            continue;
        }
        char* argument = text + from;
        uint8_t to = from;
        uint8_t quoted = 0;
        while (from < length && (quoted || !is_separator(text[from]))) {
            if (text[from] == '"') {
                quoted = !quoted;
            } else {
                text[to++] = text[from];
            }
            ++from;
        }
        // The separator after the argument, or the byte past the text.
        text[to] = 0;
        ++from;
        arguments[count++] = argument;
    }
    return count;
}
