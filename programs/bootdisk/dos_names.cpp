/*
 * Turns a typed name into the root directory's 11-byte, space-padded form, and that form back into
 * a zero-terminated one. The padded form has no zero at its end, so it must be handled by its
 * length.
 */
#include "programs/bootdisk/dos_names.h"

enum : uint8_t { STEM_BYTES = 8, EXTENSION_BYTES = 3 };

static char capital(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// The cast lets characters from 80h up pass even where char is signed.
static bool allowed(char c) { return (uint8_t)c > ' ' && c != '\\' && c != '/' && c != '*' && c != '?' && c != ':'; }

bool directory_name(const char* name, char entry_name[NAME_BYTES])
{
    if (name[0] != 0 && name[1] == ':') {
        name += 2;
    }
    if (*name == '\\') {
        ++name;
    }
    for (uint8_t i = 0; i < NAME_BYTES; ++i) {
        entry_name[i] = ' ';
    }
    uint8_t length = 0;
    // Walks past the eighth character to reach the dot: longname12.text gives LONGNAMETEX.
    for (; allowed(*name) && *name != '.'; ++name) {
        if (length < STEM_BYTES) {
            entry_name[length++] = capital(*name);
        }
    }
    if (length == 0) {
        return false;
    }
    if (*name == '.') {
        ++name;
        for (uint8_t i = 0; allowed(*name) && *name != '.'; ++name) {
            if (i < EXTENSION_BYTES) {
                entry_name[STEM_BYTES + i++] = capital(*name);
            }
        }
    }
    // Anything left over, such as a second dot or a backslash, refuses the name.
    return *name == 0;
}

void shown_name(const char entry_name[NAME_BYTES], char shown[SHOWN_NAME_BYTES])
{
    uint8_t length = 0;
    for (uint8_t i = 0; i < STEM_BYTES && entry_name[i] != ' '; ++i) {
        shown[length++] = entry_name[i];
    }
    if (entry_name[STEM_BYTES] != ' ') {
        shown[length++] = '.';
        for (uint8_t i = STEM_BYTES; i < NAME_BYTES && entry_name[i] != ' '; ++i) {
            shown[length++] = entry_name[i];
        }
    }
    shown[length] = 0;
}
