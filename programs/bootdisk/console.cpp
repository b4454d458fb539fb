#include "programs/bootdisk/console.h"

#include "programs/bootdisk/bios.h"
#include "programs/bootdisk/host_port.h"
#include "programs/bootdisk/linear_memory.h"

enum : uint8_t {
    BACKSPACE = 0x08,
    CARRIAGE_RETURN = 0x0D,
    LINE_FEED = 0x0A,
    // What the enhanced-keyboard read gives as the character of a grey key
    // (the arrows and the block above them): E0h with the key's scan code.
    GREY_KEY = 0xE0,
};
// The BIOS data area's count of timer ticks since midnight; its low byte
// is enough to see that one has passed.
enum : uint16_t { BDA_TIMER_TICKS = 0x046C };

// The scan code a key without a character gives at the next read.
static uint8_t pending_scan_code;

void console_write(uint8_t byte)
{
    bios_teletype(byte);
    host_console_byte(byte);
}

void console_write_text(const char* text)
{
    while (*text != 0) {
        console_write((uint8_t)*text++);
    }
}

// The next key as DOS gives it, the BIOS having one ready.
static uint8_t take_key()
{
    if (pending_scan_code != 0) {
        const uint8_t scan_code = pending_scan_code;
        pending_scan_code = 0;
        return scan_code;
    }
    const uint16_t key = bios_read_key();
    const uint8_t character = (uint8_t)key;
    const uint8_t scan_code = (uint8_t)(key >> 8);
    if (character == 0 || (character == GREY_KEY && scan_code != 0)) {
        pending_scan_code = scan_code;
        return 0;
    }
    return character;
}

bool console_poll(uint8_t* character)
{
    if (pending_scan_code == 0 && !bios_key_waiting()) {
        return false;
    }
    *character = take_key();
    return true;
}

void console_wait_for_key()
{
    pending_scan_code = 0;
    while (bios_key_waiting()) {
        bios_read_key();
    }
    bios_read_key();
}

void console_pause(uint16_t ticks)
{
    uint8_t last = linear_read_byte(BDA_TIMER_TICKS);
    while (ticks != 0) {
        if (bios_key_waiting()) {
            bios_read_key();
            return;
        }
        // Until the next interrupt: the timer's, at the latest.
        asm volatile("hlt");
        const uint8_t now = linear_read_byte(BDA_TIMER_TICKS);
        if (now != last) {
            last = now;
            --ticks;
        }
    }
}

uint16_t console_read_line(uint32_t to, uint16_t count)
{
    // Room is kept for the line's end.
    const uint16_t most = count >= 2 ? (uint16_t)(count - 2) : count;
    uint16_t length = 0;
    for (;;) {
        const uint8_t character = take_key();
        if (character == 0) {
            take_key();  // a key without a character, and its scan code
            continue;
        }
        if (character == CARRIAGE_RETURN) {
            break;
        }
        if (character == BACKSPACE) {
            if (length != 0) {
                --length;
                console_write_text("\b \b");
            }
        } else if (length < most) {
            linear_write_byte(to + length++, character);
            console_write(character);
        }
    }
    console_write_text("\r\n");
    if (count >= 2) {
        linear_write_byte(to + length++, CARRIAGE_RETURN);
        linear_write_byte(to + length++, LINE_FEED);
    }
    return length;
}
