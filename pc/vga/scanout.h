// A frame scanned out again and again from a VGA, and what the scanouts
// into it remember: the plane bytes each group of eight pixels was made
// from, and which VGA, display generation and CRTC layout they came from.
// With that, the next scanout looks only at the lines whose memory was
// written since, and redoes only the groups whose plane bytes changed.
//
// The memory belongs to the frame it describes, so the two live together
// here: whoever shows or records the picture keeps a Scanout of its own,
// and any number of them can follow one VGA.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/vga/frame.h"
#include "pc/vga/vga.h"

namespace pc {

class Scanout {
public:
    // Whether the frame is to get RGB in graphics modes (Frame::wants_rgb;
    // yes at first).
    void set_wants_rgb(bool wants) { frame_.wants_rgb = wants; }

    // The picture of the last Vga::scanout(Scanout&), with the rows and
    // groups that changed since the one before it.
    const Frame& frame() const { return frame_; }

private:
    friend class Vga;

    Frame frame_;
    // Empty before the first graphics scanout, after a text one and after
    // one that resized the picture, which blanks it.
    std::vector<std::uint32_t> planes_;                          // the four plane bytes of each group
    std::uint8_t plane_enable_ = 0;                              // Color Plane Enable
    std::uint64_t device_ = 0;                                   // which VGA
    std::uint64_t generation_ = 0;                               // its display generation then
    std::array<std::uint8_t, Vga::CRTC_REGISTER_COUNT> crtc_{};  // its CRTC registers: where lines come from
};

}  // namespace pc
