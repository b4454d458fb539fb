// The PC services of the sign as calls of the emulated PC's BIOS and DOS.

#include "machine/services.h"

#include <string_view>

#include "pc/pc.h"

void set_video_mode(uint8_t mode) { pc::plugged_in().set_video_mode(mode); }

void read_font_pattern(uint16_t code, uint8_t width, uint8_t height, uint8_t* destination)
{
    pc::plugged_in().read_font_pattern(code, width, height, destination);
}

void wait_microseconds(uint32_t count) { pc::plugged_in().wait(count); }

uint8_t poll_keyboard() { return pc::plugged_in().direct_console_input(); }

// What a DOS C runtime's text-mode stdout does: each LF goes out as CR LF.
void print_text(const char* line)
{
    std::string_view rest(line);
    while (!rest.empty()) {
        std::size_t lf = rest.find('\n');
        if (lf == std::string_view::npos) {
            pc::plugged_in().write_stdout(rest);
            return;
        }
        pc::plugged_in().write_stdout(rest.substr(0, lf));
        pc::plugged_in().write_stdout("\r\n");
        rest.remove_prefix(lf + 1);
    }
}

void exit_program(uint8_t code) { pc::plugged_in().exit(code); }
