// What the window presenter draws with.  With a GPU, an SDL_Renderer scales a
// texture of the picture for next to nothing; without one, every renderer
// SDL has would scale and copy the whole window on the processor for each
// frame, so the picture is scaled straight into the window's own surface,
// changed rows only.  Both keep the picture they last showed, and both are
// told the same few things by the presenter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc::window {

// The VGA picture as last presented: the presenter's own copy, which every
// redraw starts from.
struct Picture {
    int width = 0;
    int height = 0;
    // 0x00RRGGBB, row-major.
    std::vector<std::uint32_t> rgb;

    const std::uint32_t* row(int y) const
    {
        return rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

class Drawing {
public:
    virtual ~Drawing() = default;

    // Rows [first_row, first_row + row_count) of picture changed; they
    // reach the screen at the next show_updates.
    virtual void update_rows(const Picture& picture, int first_row, int row_count) = 0;
    // Shows the rows updated since the last show.
    virtual void show_updates(const Picture& picture) = 0;
    // The desktop uncovered the window: what the drawing holds goes to the
    // screen again, updated rows with it.
    virtual void show_exposed(const Picture& picture) = 0;
    // Everything again from picture, black bars too: the window's size, the
    // picture's size or the device changed.
    virtual void show_all(const Picture& picture) = 0;
};

}  // namespace pc::window
