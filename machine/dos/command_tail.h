// The DOS command tail as a C argument vector.
//
// DOS hands a program the text typed after its name, at most 127 bytes, in
// the Program Segment Prefix.  Spaces and tabs separate arguments.  A double
// quote starts or ends a quoted stretch, in which spaces and tabs belong to
// the argument; the quotes themselves are dropped, so "" is an empty
// argument and a"b c"d is the one argument ab cd.  Nothing else is special:
// a backslash is a DOS path separator, and no Shift-JIS trail byte is ever a
// space, a tab or a double quote, so Japanese text needs no escaping.
#pragma once

#include <stdint.h>

enum : uint8_t {
    COMMAND_TAIL_BYTES = 127,
    // Arguments of one byte each, separated by single spaces.
    MAX_ARGUMENTS = COMMAND_TAIL_BYTES / 2 + 1,
};

// Splits the length bytes of text in place into zero-terminated arguments and
// stores a pointer to each in arguments, in order.  text needs room for one
// byte past length.  Returns how many arguments there were.
uint8_t split_command_tail(char* text, uint8_t length, char* arguments[MAX_ARGUMENTS]);
