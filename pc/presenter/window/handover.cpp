/*
 * Carries state between two threads through flags and copies under one mutex. put() marks rows and
 * pushes an SDL event only when pending_ goes from false to true; take() clears the flag, so the
 * next changed frame wakes the window's thread again. The other direction uses the condition
 * variable: add_keys(), request_close() and broke() end sleep_for(), while opened(), failed() and
 * broke() end wait_until_opened(). Frames put before opened() or after closing() are dropped.
 */
#include "pc/presenter/window/handover.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace pc::window {

std::optional<std::chrono::nanoseconds> Handover::wait_until_opened()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return state_ != State::opening; });
    // broke() sets State::failed too, so its error has to be thrown before the state is read as a
    // plain failure to open.
    rethrow_window_error();
    if (state_ != State::open) {
        return std::nullopt;
    }
    return frame_interval_;
}

std::string Handover::why_not_opened() const
{
    std::lock_guard lock(mutex_);
    return why_not_;
}

void Handover::put(const Frame& frame)
{
    std::lock_guard lock(mutex_);
    rethrow_window_error();
    if (state_ != State::open) {
        return;
    }
    const auto height = static_cast<std::size_t>(frame.height);
    bool any = false;
    if (frame.width != picture_.width || frame.height != picture_.height) {
        picture_.width = frame.width;
        picture_.height = frame.height;
        picture_.rgb = frame.rgb;
        // The marks start at zero because size_changed_ alone makes take() copy the whole picture.
        // Rows put before that take are in picture_ already.
        row_pending_.assign(height, 0);
        size_changed_ = true;
        any = true;
    } else {
        const auto width = static_cast<std::size_t>(frame.width);
        for (std::size_t y = 0; y < height; ++y) {
            if (frame.row_changed[y] != 0) {
                std::copy_n(frame.rgb.begin() + static_cast<std::ptrdiff_t>(y * width), width,
                            picture_.rgb.begin() + static_cast<std::ptrdiff_t>(y * width));
                row_pending_[y] = 1;
                any = true;
            }
        }
    }
    // A frame with no changed row wakes nobody, and one put while another still waits is merged
    // into picture_ under the event already sent.
    if (any && !pending_) {
        pending_ = true;
        wake();
    }
}

void Handover::take_keys(KeyBuffer& keys)
{
    std::lock_guard lock(mutex_);
    rethrow_window_error();
    for (const TypedKey& key : keys_) {
        if (key.repeat) {
            keys.repeat(key.codes);
        } else {
            keys.press(key.codes);
        }
    }
    keys_.clear();
}

bool Handover::sleep_for(std::chrono::nanoseconds duration)
{
    std::unique_lock lock(mutex_);
    // With keys_typed_ at 5 on entry, the sixth key ends the wait, even if the first five were
    // never taken. A close request stays set, so sleeps after it return true without waiting.
    const std::uint64_t typed_before = keys_typed_;
    const bool woken = changed_.wait_for(
        lock, duration, [&] { return keys_typed_ != typed_before || close_requested_ || window_error_; });
    rethrow_window_error();
    return woken;
}

bool Handover::close_requested() const
{
    std::lock_guard lock(mutex_);
    return close_requested_;
}

void Handover::ask_to_stop()
{
    std::lock_guard lock(mutex_);
    stop_asked_ = true;
    wake();
}

void Handover::opened(Uint32 wake_event_type, std::chrono::nanoseconds frame_interval)
{
    std::lock_guard lock(mutex_);
    wake_event_type_ = wake_event_type;
    frame_interval_ = frame_interval;
    // The event type is stored in the same hold of the mutex, so wake() cannot find the state open
    // with the type still unset.
    state_ = State::open;
    changed_.notify_all();
}

void Handover::failed(std::string why_not)
{
    std::lock_guard lock(mutex_);
    state_ = State::failed;
    why_not_ = std::move(why_not);
    changed_.notify_all();
}

void Handover::broke(std::exception_ptr error)
{
    std::lock_guard lock(mutex_);
    state_ = State::failed;
    window_error_ = std::move(error);
    changed_.notify_all();
}

void Handover::rethrow_window_error() const
{
    if (window_error_) {
        std::rethrow_exception(window_error_);
    }
}

void Handover::closing()
{
    std::lock_guard lock(mutex_);
    state_ = State::closing;
}

bool Handover::stop_asked() const
{
    std::lock_guard lock(mutex_);
    return stop_asked_;
}

// Pass the same picture each time: after the first full copy only the pending rows are written,
// into storage that must already have the right size.
Taken Handover::take(Picture& picture, std::vector<RowRun>& runs)
{
    runs.clear();
    std::lock_guard lock(mutex_);
    if (!pending_) {
        return Taken::nothing;
    }
    pending_ = false;
    if (size_changed_) {
        size_changed_ = false;
        picture = picture_;
        // Marks made after the change of size are covered by the full copy; left set, they would
        // come back as changed rows at the next take.
        std::fill(row_pending_.begin(), row_pending_.end(), 0);
        return Taken::all;
    }
    const auto width = static_cast<std::ptrdiff_t>(picture_.width);
    int y = 0;
    while (y < picture_.height) {
        if (row_pending_[static_cast<std::size_t>(y)] == 0) {
            ++y;
            continue;
        }
        // With rows 3, 4 and 5 pending, end stops at 6, one copy moves all three and the run is
        // {3, 3}.
        int end = y;
        while (end < picture_.height && row_pending_[static_cast<std::size_t>(end)] != 0) {
            row_pending_[static_cast<std::size_t>(end)] = 0;
            ++end;
        }
        // A run of changed rows goes on in one piece.
        std::copy(picture_.rgb.begin() + y * width, picture_.rgb.begin() + end * width,
                  picture.rgb.begin() + y * width);
        runs.push_back({y, end - y});
        y = end;
    }
    return Taken::rows;
}

void Handover::add_keys(std::string_view codes, bool repeat)
{
    if (codes.empty()) {
        return;
    }
    std::lock_guard lock(mutex_);
    keys_.push_back({std::string(codes), repeat});
    ++keys_typed_;
    changed_.notify_all();
}

void Handover::request_close()
{
    std::lock_guard lock(mutex_);
    close_requested_ = true;
    changed_.notify_all();
}

// Called with the mutex held. closing() needs the same mutex, so it cannot return while a push is
// under way.
void Handover::wake()
{
    // SDL's event queue takes events from any thread, and an event pushed
    // ends the window thread's SDL_WaitEventTimeout at once.  Only while the
    // window is open: SDL is gone after it.
    if (state_ != State::open) {
        return;
    }
    SDL_Event event{};
    event.type = wake_event_type_;
    SDL_PushEvent(&event);
}

}  // namespace pc::window
