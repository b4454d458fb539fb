#include "app/delay_option.h"

#include "app/column_delay.h"

enum : uint8_t { OPTION_DIGITS = 10 };

void parse_delay_option(const char* argument)
{
    if (argument[0] != '/' || (argument[1] != 'w' && argument[1] != 'W')) {
        return;
    }

    char buffer[OPTION_DIGITS + 1];
    uint8_t n = 0;
    while (n < OPTION_DIGITS && argument[2 + n] != 0) {
        buffer[n] = argument[2 + n];
        ++n;
    }
    buffer[n] = 0;
    column_delay = decimal_to_u32(buffer);
}

uint32_t decimal_to_u32(const char* characters)
{
    const char* c = characters;
    while (*c == ' ' || *c == '\t') {
        ++c;
    }

    char sign = *c;
    if (sign == '-' || sign == '+') {
        ++c;
    }

    uint32_t value = 0;
    while (*c >= '0' && *c <= '9') {
        value = value * 10u + (uint32_t)(*c - '0');
        ++c;
    }
    return sign == '-' ? 0u - value : value;
}
