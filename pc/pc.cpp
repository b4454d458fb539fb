#include "pc/pc.h"

#include <algorithm>

#include "pc/bios/video_bios.h"
#include "pc/console/console_output.h"

namespace pc {

namespace {

// The VGA answers the port range of the color adapter and its own; the
// rest of the bus is empty and reads as all ones.
constexpr std::uint16_t VGA_PORT_FIRST = 0x3B0;
constexpr std::uint16_t VGA_PORT_LAST = 0x3DF;
constexpr std::uint8_t OPEN_BUS = 0xFF;

// The video memory window, A0000h-BFFFFh.
constexpr std::uint32_t VIDEO_MEMORY_FIRST = 0xA0000;
constexpr std::uint32_t VIDEO_MEMORY_LAST = 0xBFFFF;

constexpr bool is_vga_port(std::uint16_t port) { return port >= VGA_PORT_FIRST && port <= VGA_PORT_LAST; }
constexpr bool is_video_memory(std::uint32_t a) { return a >= VIDEO_MEMORY_FIRST && a <= VIDEO_MEMORY_LAST; }

Pc* plugged = nullptr;

}  // namespace

Pc::Pc(Devices devices) : devices_(std::move(devices)) {}

Pc::~Pc()
{
    if (plugged == this) {
        plugged = nullptr;
    }
}

std::uint8_t Pc::in(std::uint16_t port)
{
    if (!is_vga_port(port)) {
        return OPEN_BUS;
    }
    vga_.set_time(devices_.clock->now());
    return vga_.read_port(port);
}

void Pc::out(std::uint16_t port, std::uint8_t value)
{
    if (is_vga_port(port)) {
        vga_.write_port(port, value);
    }
}

void Pc::out_word(std::uint16_t port, std::uint16_t value)
{
    // The 8-bit ISA bus splits a word: low byte to port, high byte to port + 1.
    out(port, static_cast<std::uint8_t>(value & 0xFF));
    out(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint8_t Pc::read_memory(std::uint32_t address)
{
    return is_video_memory(address) ? vga_.read_memory(address) : OPEN_BUS;
}

void Pc::write_memory(std::uint32_t address, std::uint8_t value)
{
    if (is_video_memory(address)) {
        vga_.write_memory(address, value);
    }
}

void Pc::set_video_mode(std::uint8_t mode)
{
    presenter();
    bios_set_video_mode(vga_, mode);
    video_mode_ = mode;
}

void Pc::read_font_pattern(std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination)
{
    // A real monitor shows video memory all along; here the picture goes
    // out when the PC gets control, and this is the first time a program
    // that draws and then fetches its font gives it: the first frame does
    // not wait for the font files to be read.
    refresh_screen();
    if (devices_.font) {
        devices_.font(code, width, height, destination);
    }
}

void Pc::wait(std::uint32_t microseconds)
{
    if (wait_watcher_) {
        wait_watcher_(microseconds);
    }
    Clock& clock = *devices_.clock;
    // The emulated processor takes no time of its own: what runs between two
    // waits is the host's emulation and presenting, which a real PC's
    // monitor does for nothing.  So a wait that closely follows another one
    // starts where that one ended, and a program that steps and waits keeps
    // the pace it asks for.  After a longer gap (a suspended process, a
    // stalled machine) it starts now, rather than racing to catch up.
    const Clock::duration now = clock.now();
    const bool keeps_pace = waited_ && now - last_wait_end_ < LONGEST_CATCH_UP;
    const Clock::duration deadline = (keeps_pace ? last_wait_end_ : now) + std::chrono::microseconds(microseconds);
    if (devices_.console) {
        devices_.console->flush();
    }
    for (;;) {
        refresh_screen();
        if (presenter_ && quit_requested()) {
            exit(0);
        }
        if (clock.now() >= deadline) {
            last_wait_end_ = deadline;
            waited_ = true;
            return;
        }
        Clock::duration until = deadline;
        if (presenter_ && presenter_->has_screen() && vga_.display_generation() != presented_generation_) {
            until = std::min(until, next_frame_);
        }
        if (presenter_) {
            presenter_->wait(clock, until);
            presenter_->take_keys(keys_);
        } else {
            clock.sleep_until(until);
        }
    }
}

std::uint8_t Pc::direct_console_input()
{
    if (devices_.console) {
        devices_.console->flush();
    }
    Presenter& p = presenter();
    refresh_screen();
    p.take_keys(keys_);
    if (quit_requested()) {
        exit(0);
    }
    if (const auto code = keys_.next()) {
        return *code;
    }
    return p.read_key().value_or(0);
}

void Pc::write_stdout(std::string_view bytes)
{
    if (devices_.console) {
        devices_.console->write(bytes);
    }
}

void Pc::exit(std::uint8_t code)
{
    if (presenter_) {
        presenter_->restore();
    }
    if (devices_.console) {
        devices_.console->finish();
    }
    throw RunEnded{code};
}

void Pc::switch_off() { throw RunEnded{std::nullopt}; }

bool Pc::quit_requested() const { return keys_.second_ctrl_c() || presenter_->quit_requested(); }

Presenter& Pc::presenter()
{
    if (!presenter_) {
        presenter_ = devices_.attach_presenter();
    }
    return *presenter_;
}

void Pc::refresh_screen()
{
    if (!presenter_ || !presenter_->has_screen()) {
        return;
    }
    const std::uint64_t generation = vga_.display_generation();
    if (presented_once_ && generation == presented_generation_) {
        return;
    }
    const Clock::duration now = devices_.clock->now();
    if (presented_once_ && now < next_frame_) {
        return;
    }
    scanout_.set_wants_rgb(presenter_->reads_rgb());
    vga_.scanout(scanout_);
    presenter_->present(scanout_.frame());
    presented_once_ = true;
    presented_generation_ = generation;
    next_frame_ = now + presenter_->frame_interval();
}

Pc& plugged_in() { return *plugged; }

void plug_in(Pc* pc) { plugged = pc; }

}  // namespace pc
