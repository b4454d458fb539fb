// The emulated PC/AT with a VGA under DOS/V, as a program sees it: the
// processor's port and memory bus and interrupt flag, and one entry per BIOS
// and DOS service.  Nothing here knows what program runs on it.
//
// The PC drives its presenter (window, terminal or nothing) from the services a
// program calls anyway: the BIOS wait and the console poll present a new
// scanout when the VGA changed, no more often than the monitor refreshes,
// and spend their pause waiting on presenter events, so that a window keeps
// redrawing and answering its close button during a long pause.  The keys
// typed enter the PC's key buffer after every such wait and at every poll,
// so that a second Ctrl+C ends a program however long it pauses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "pc/clock/clock.h"
#include "pc/keyboard/key_buffer.h"
#include "pc/presenter/presenter.h"
#include "pc/vga/scanout.h"
#include "pc/vga/vga.h"

namespace pc {

class ConsoleOutput;

// The DOS/V font extension's ROM: writes the width x height pattern of a
// two-byte code to destination and says whether it had one.
using FontService =
    std::function<bool(std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination)>;

class Pc {
public:
    struct Devices {
        Clock* clock = nullptr;
        FontService font;                  // empty: the font service writes nothing
        ConsoleOutput* console = nullptr;  // standard output
        // Called at the first video mode set or key poll, so that a program
        // that only prints touches no screen.
        std::function<std::unique_ptr<Presenter>()> attach_presenter;
    };

    // How a run of the program ends: thrown by exit() and switch_off()
    // through the program's frames, and caught by run_program() alone.
    struct RunEnded {
        std::optional<std::uint8_t> status;  // nothing: switched off
    };

    explicit Pc(Devices devices);
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    // The processor.
    std::uint8_t in(std::uint16_t port);
    void out(std::uint16_t port, std::uint8_t value);
    void out_word(std::uint16_t port, std::uint16_t value);
    std::uint8_t read_memory(std::uint32_t address);
    void write_memory(std::uint32_t address, std::uint8_t value);
    // CLI and STI.  No device of this PC raises an interrupt, so there is
    // nothing for the flag to hold back: both are accepted and change nothing.
    void disable_interrupts() {}
    void enable_interrupts() {}

    // INT 10h AH=00h.
    void set_video_mode(std::uint8_t mode);
    // INT 10h AX=1800h: DOS/V read font pattern.
    void read_font_pattern(std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination);
    // INT 10h AH=0Fh: the mode the BIOS last set (its data area, 0040:0049h).
    std::uint8_t video_mode() const { return video_mode_; }
    // INT 15h AH=86h.
    void wait(std::uint32_t microseconds);
    // Called at each INT 15h AH=86h, before the pause: a tool that records
    // the screen once per pause of the program watches it.
    void watch_waits(std::function<void(std::uint32_t microseconds)> watcher) { wait_watcher_ = std::move(watcher); }
    // INT 21h AH=06h DL=FFh: the next console input code, or 0.
    std::uint8_t direct_console_input();
    // INT 21h AH=40h to handle 1: the bytes as they are.
    void write_stdout(std::string_view bytes);
    // INT 21h AH=4Ch: the presenter given back, the console's output written,
    // and the run over.
    [[noreturn]] void exit(std::uint8_t code);
    // Ends the run where the program is, for a front end that has what it
    // wanted of it (a recorder its pictures, a benchmark its steps).
    [[noreturn]] void switch_off();

    Vga& vga() { return vga_; }
    Clock& clock() { return *devices_.clock; }

private:
    Presenter& presenter();
    void refresh_screen();
    // A second Ctrl+C, or the presenter's own way to end the program at once.
    bool quit_requested() const;

    Devices devices_;
    std::function<void(std::uint32_t)> wait_watcher_;
    Vga vga_;
    std::unique_ptr<Presenter> presenter_;
    KeyBuffer keys_;
    Scanout scanout_;
    std::uint64_t presented_generation_ = 0;
    bool presented_once_ = false;
    Clock::duration next_frame_{0};
    // Where the last BIOS wait ended; a wait counts from there unless it
    // comes later than this after it.
    static constexpr Clock::duration LONGEST_CATCH_UP = std::chrono::milliseconds(50);
    Clock::duration last_wait_end_{0};
    bool waited_ = false;
    std::uint8_t video_mode_ = 0x03;
};

// The PC the program's wrappers talk to: the one plugged in.
Pc& plugged_in();
void plug_in(Pc* pc);

}  // namespace pc
