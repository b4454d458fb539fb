// What the PC's thread and the window's thread share.  The window's thread
// owns everything SDL, and a picture sent to the X server can keep it busy
// for a while; the PC's thread must never wait for that.  So the PC only
// copies the rows it changed into the picture kept here and goes on; the
// window's thread takes whatever piled up since it last looked and draws
// the latest picture.  The other way come the keys typed and the close
// button.  One mutex guards it all; no hold of it is longer than a copy of
// the rows that changed.
#pragma once

#include <SDL2/SDL_stdinc.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard/key_buffer.h"
#include "pc/presenter/window/drawing.h"
#include "pc/vga/frame.h"

namespace pc::window {

// Rows [first_row, first_row + row_count) of a picture.
struct RowRun {
    int first_row = 0;
    int row_count = 0;

    bool operator==(const RowRun&) const = default;
};

// What the window's thread took over.
enum class Taken {
    nothing,
    // The rows of the runs changed.
    rows,
    // The picture's size changed: all of it is new.
    all,
};

class Handover {
public:
    // --- the PC's thread ---

    // Blocks until the window's thread said whether the window is up: how
    // often its display refreshes when it is, nothing when it could not
    // open one.
    std::optional<std::chrono::nanoseconds> wait_until_opened();
    // Why it could not, in a few words.
    std::string why_not_opened() const;
    // Copies the rows that frame marks changed, and wakes the window's
    // thread unless it has a picture to take already.
    void put(const Frame& frame);
    // Hands the keys typed since the last call to keys.
    void take_keys(KeyBuffer& keys);
    // Sleeps for at most duration, and less when a key is typed or the
    // window asked to close meanwhile; true then.
    bool sleep_for(std::chrono::nanoseconds duration);
    bool close_requested() const;
    // The window's thread is to close the window and end.
    void ask_to_stop();

    // --- the window's thread ---

    // The window is up: a picture put wakes this thread with an event of
    // wake_event_type.
    void opened(Uint32 wake_event_type, std::chrono::nanoseconds frame_interval);
    void failed(std::string why_not);
    // The window's thread ended by an exception (out of memory): the PC's
    // thread meets it at its next call here, and the program ends as if its
    // own thread had run out, rather than by std::terminate.
    void broke(std::exception_ptr error);
    // From now on nothing is sent to SDL from the other side: the window goes.
    void closing();
    bool stop_asked() const;
    // Brings picture up to the latest one put, and says which rows of it
    // changed since the last take.
    Taken take(Picture& picture, std::vector<RowRun>& runs);
    // The codes of a key pressed, or of one held down that repeats.
    void add_keys(std::string_view codes, bool repeat = false);
    void request_close();

private:
    enum class State {
        opening,
        open,
        failed,
        closing,
    };

    void wake();
    // Throws what broke the window's thread, if anything did.  The mutex is
    // held.
    void rethrow_window_error() const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::opening;
    Uint32 wake_event_type_ = 0;
    std::chrono::nanoseconds frame_interval_{0};
    std::string why_not_;
    std::exception_ptr window_error_;

    // The latest picture put, and which of its rows the window has not
    // taken yet (all of them after a change of size).
    Picture picture_;
    std::vector<std::uint8_t> row_pending_;
    bool size_changed_ = false;
    bool pending_ = false;

    struct TypedKey {
        std::string codes;
        bool repeat = false;
    };
    std::vector<TypedKey> keys_;
    // Keys typed so far: a sleep ends when the count moves, not while one
    // merely waits to be taken.
    std::uint64_t keys_typed_ = 0;
    bool close_requested_ = false;
    bool stop_asked_ = false;
};

}  // namespace pc::window
