// The picture as a terminal shows it: the encoder's bytes are fed to a small
// terminal and the cells it ends up showing are compared with the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pc/bios/video_bios.h"
#include "pc/presenter/terminal/cell_picture.h"
#include "pc/presenter/terminal/color.h"
#include "pc/presenter/terminal/screen_encoder.h"
#include "pc/vga/vga.h"
#include "tests/pc/presenter/terminal/palettes.h"
#include "tests/pc/presenter/terminal/vt_screen.h"

namespace pc::terminal {
namespace {

using testing::Behaviour;
using testing::luminance;
using testing::VtScreen;

constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t LED_OFF = 0x510000;  // DAC 20 of 63
constexpr std::uint32_t LED_ON = 0xFF0000;

Frame make_frame(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.rgb.resize(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            frame.rgb[static_cast<std::size_t>(y * width + x)] = pixel(x, y);
        }
    }
    frame.colors.assign(frame.rgb.size(), 0);
    frame.row_changed.assign(static_cast<std::size_t>(height), 1);
    return frame;
}

// Each 8 x 8 block in one color: a color per block position.
Frame block_frame(int block_columns, int block_rows, const std::function<std::uint32_t(int bx, int by)>& color)
{
    return make_frame(block_columns * 8, block_rows * 8, [&](int x, int y) { return color(x / 8, y / 8); });
}

// A color unique to each block, so that a misplaced cell shows.
std::uint32_t block_id(int bx, int by) { return static_cast<std::uint32_t>(0x100000 + (bx << 8) + by); }

// The LED panel of the sign in mode 12h: 80 x 16 cells of 8 x 8 pixels on
// scanlines 160-287, each a 7 x 7 dot with cut corners.
Frame panel_frame(const std::vector<std::vector<bool>>& lit)
{
    static const std::uint8_t dot[8] = {0x7C, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x7C, 0x00};
    return make_frame(640, 480, [&](int x, int y) {
        if (y < 160 || y >= 288) {
            return BLACK;
        }
        const int row = (y - 160) / 8;
        const int column = x / 8;
        if ((dot[(y - 160) % 8] & (0x80 >> (x % 8))) == 0) {
            return BLACK;
        }
        return lit[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] ? LED_ON : LED_OFF;
    });
}

// The encoder with its colors and a terminal of the same size.
struct Screen {
    Screen(int columns, int rows, ColorDepth depth = ColorDepth::truecolor, Behaviour behaviour = testing::XTERM)
        : reducer(depth), encoder(reducer), terminal(columns, rows, behaviour)
    {
        resize(columns, rows);
    }

    // The terminal changes size: its contents are then anything at all.
    void resize(int columns, int rows)
    {
        encoder.resize(columns, rows);
        picture.fit(columns, rows);
        terminal = VtScreen(columns, rows, terminal.behaviour());
        terminal.scribble();
    }

    // Shows frame; returns the bytes that took.
    std::size_t show(const Frame& frame)
    {
        picture.update(frame, reducer);
        std::string out;
        encoder.encode(picture, out);
        terminal.feed(out);
        last = out;
        return out.size();
    }

    Cell seen(int column, int row) const { return terminal.seen(column, row); }

    ColorReducer reducer;
    ScreenEncoder encoder;
    CellPicture picture{DOT_MATRIX_LOOK};
    VtScreen terminal;
    std::string last;
};

// The terminal shows the picture with its top-left cell at (left, top),
// blank elsewhere.
void expect_shows_at(const Screen& screen, int left, int top)
{
    const CellPicture& picture = screen.picture;
    for (int row = 0; row < screen.terminal.rows(); ++row) {
        for (int column = 0; column < screen.terminal.columns(); ++column) {
            const int pc = column - left;
            const int pr = row - top;
            const bool inside = pc >= 0 && pc < picture.columns() && pr >= 0 && pr < picture.rows();
            const Cell wanted = inside ? picture.at(pc, pr) : Cell{};
            const Cell got = screen.seen(column, row);
            ASSERT_EQ(got.upper, wanted.upper) << "cell " << column << "," << row;
            ASSERT_EQ(got.lower, wanted.lower) << "cell " << column << "," << row;
        }
    }
}

// The same, centred.
void expect_shows(const Screen& screen)
{
    expect_shows_at(screen, (screen.terminal.columns() - screen.picture.columns()) / 2,
                    (screen.terminal.rows() - screen.picture.rows()) / 2);
}

TEST(BlockColor, MostPixelsWinAndTiesGoToTheLowestColor)
{
    struct Case {
        const char* name;
        std::function<std::uint32_t(int, int)> pixel;
        int width;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"the LED dot over its gaps",
         [](int x, int y) { return (x < 7 && y < 7 && !((x == 0 || x == 6) && (y == 0 || y == 6))) ? LED_ON : BLACK; },
         8, LED_ON},
        {"a 32/32 tie", [](int x, int) { return x < 4 ? LED_ON : LED_OFF; }, 8, LED_OFF},
        {"three colors, plurality", [](int x, int) { return x < 3   ? 0x111111u
                                                            : x < 6 ? 0x222222u
                                                                    : 0x333333u; }, 8,
         0x111111},
        {"a block clipped by the frame's edge", [](int x, int) { return x < 9 ? BLACK : LED_ON; }, 12, LED_ON},
    };
    for (const Case& c : cases) {
        const Frame frame = make_frame(c.width, 8, c.pixel);
        EXPECT_EQ(block_color(frame, (c.width - 1) / 8 * 8, 0), c.expected) << c.name;
    }
}

TEST(CellPicture, TwoBlocksPerCellAndPartialCellsRoundUp)
{
    struct Case {
        int width, height, columns, rows;
    };
    for (const Case c : {Case{640, 480, 80, 30}, Case{720, 400, 90, 25}, Case{20, 24, 3, 2}}) {
        ColorReducer reducer(ColorDepth::truecolor);
        CellPicture picture{DOT_MATRIX_LOOK};
        picture.update(make_frame(c.width, c.height, [](int, int) { return LED_ON; }), reducer);
        EXPECT_EQ(picture.columns(), c.columns) << c.width;
        EXPECT_EQ(picture.rows(), c.rows) << c.height;
        EXPECT_EQ(picture.at(c.columns - 1, c.rows - 1).upper, LED_ON);
    }
    // Three block rows: the last cell's lower half is margin.
    ColorReducer reducer(ColorDepth::truecolor);
    CellPicture picture{DOT_MATRIX_LOOK};
    picture.update(block_frame(2, 3, block_id), reducer);
    EXPECT_EQ(picture.at(1, 0), (Cell{block_id(1, 0), block_id(1, 1)}));
    EXPECT_EQ(picture.at(1, 1), (Cell{block_id(1, 2), DEFAULT_COLOR}));
}

TEST(CellPicture, OnlyRowsMarkedChangedAreReread)
{
    ColorReducer reducer(ColorDepth::truecolor);
    CellPicture picture{DOT_MATRIX_LOOK};
    Frame frame = block_frame(2, 4, block_id);
    picture.update(frame, reducer);
    std::fill(frame.rgb.begin(), frame.rgb.end(), LED_ON);
    std::fill(frame.row_changed.begin(), frame.row_changed.end(), 0);
    frame.row_changed[17] = 1;  // in block row 2, the upper half of cell row 1
    picture.update(frame, reducer);
    EXPECT_EQ(picture.at(0, 0), (Cell{block_id(0, 0), block_id(0, 1)}));
    EXPECT_EQ(picture.at(0, 1), (Cell{LED_ON, block_id(0, 3)}));
}

TEST(CellPicture, TheLargestScaleThatFits)
{
    struct Case {
        BlockRect crop;
        int columns, rows, scale;
    };
    const BlockRect panel{0, 20, 80, 16};
    const Case cases[] = {
        {panel, 80, 25, 1},       {panel, 160, 24, 2}, {panel, 240, 70, 3},   {panel, 159, 50, 1},
        {panel, 200, 15, 1},      {panel, 40, 10, 1},  {panel, 1000, 500, 8}, {BlockRect{0, 0, 3, 1}, 20, 2, 4},
        {BlockRect{}, 80, 25, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitting_scale(c.crop, c.columns, c.rows), c.scale) << c.columns << "x" << c.rows;
    }
}

TEST(CellPicture, CropsToTheBlocksThatAreNotBlack)
{
    ColorReducer reducer(ColorDepth::truecolor);
    CellPicture picture{DOT_MATRIX_LOOK};
    // Two colored blocks and, between them, a block whose few colored
    // pixels lose to black.
    Frame frame = make_frame(80, 64, [](int x, int y) {
        const int bx = x / 8;
        const int by = y / 8;
        if ((bx == 2 && by == 1) || (bx == 6 && by == 4)) {
            return LED_ON;
        }
        return bx == 8 && by == 2 && x % 8 == 0 ? LED_OFF : BLACK;
    });
    picture.update(frame, reducer);
    EXPECT_EQ(picture.crop(), (BlockRect{2, 1, 5, 4}));
    EXPECT_EQ(picture.columns(), 5);
    EXPECT_EQ(picture.rows(), 2);
    EXPECT_EQ(picture.at(0, 0), (Cell{LED_ON, BLACK}));
    EXPECT_EQ(picture.at(4, 1), (Cell{BLACK, LED_ON}));

    // Once the picture is black throughout it is shown whole.
    std::fill(frame.rgb.begin(), frame.rgb.end(), BLACK);
    picture.update(frame, reducer);
    EXPECT_EQ(picture.crop(), (BlockRect{0, 0, 10, 8}));
}

// Two lit blocks side by side at each scale, read back as pixels of half a
// cell: a dot with a gap from scale 2 on, round from 5.
TEST(CellPicture, EachBlockADotWithAGap)
{
    struct Case {
        int scale;
        std::vector<std::string> block;  // one block's pixels, X the dot
    };
    const Case cases[] = {
        {1, {"X"}},
        {3, {"XX.", "XX.", "..."}},
        {5, {".XX..", "XXXX.", "XXXX.", ".XX..", "....."}},
        {8, {"..XXX...", ".XXXXX..", "XXXXXXX.", "XXXXXXX.", "XXXXXXX.", ".XXXXX..", "..XXX...", "........"}},
    };
    for (const Case& c : cases) {
        ColorReducer reducer(ColorDepth::truecolor);
        CellPicture picture{DOT_MATRIX_LOOK};
        picture.fit(2 * c.scale, c.scale);
        picture.update(block_frame(2, 1, [](int, int) { return LED_ON; }), reducer);
        ASSERT_EQ(picture.scale(), c.scale);
        ASSERT_EQ(picture.columns(), 2 * c.scale);
        for (int y = 0; y < c.scale; ++y) {
            std::string line;
            for (int x = 0; x < 2 * c.scale; ++x) {
                const Cell cell = picture.at(x, y / 2);
                const TermColor color = y % 2 == 0 ? cell.upper : cell.lower;
                line += color == LED_ON ? 'X' : color == BLACK ? '.' : '?';
            }
            const std::string& row = c.block[static_cast<std::size_t>(y)];
            EXPECT_EQ(line, row + row) << "scale " << c.scale << ", line " << y;
        }
    }
    // At scale 2 a dot is one glyph, and the cell beside it the gap.
    ColorReducer reducer(ColorDepth::truecolor);
    CellPicture picture{DOT_MATRIX_LOOK};
    picture.fit(4, 2);
    picture.update(block_frame(2, 1, [](int bx, int) { return bx == 0 ? LED_ON : LED_OFF; }), reducer);
    ASSERT_EQ(picture.scale(), 2);
    EXPECT_EQ(picture.at(0, 0), (Cell{LED_ON, BLACK, true}));
    EXPECT_EQ(picture.at(1, 0), (Cell{BLACK, BLACK}));
    EXPECT_EQ(picture.at(2, 0), (Cell{LED_OFF, BLACK, true}));
}

// Without the dot-matrix look the whole screen is shown, black margins and
// all, and a block fills its square at every scale; a faint block's mark is
// a square half as wide in its middle.
TEST(CellPicture, ThePlainLookShowsTheWholeScreenInSquares)
{
    // A lit block, a faint one (a dark red at 16 colors), then black.
    const Frame frame = block_frame(4, 2, [](int bx, int by) {
        return by == 1 ? BLACK : bx == 1 ? LED_ON : bx == 2 ? LED_OFF : BLACK;
    });
    struct Case {
        int scale;
        std::string line;  // the top row of half-cell pixels: X lit, o faint
    };
    const Case cases[] = {
        {1, ".X.."},
        {2, "..XX...."},
        {3, "...XXX......"},
        {4, "....XXXX........"},
    };
    for (const Case& c : cases) {
        ColorReducer reducer(ColorDepth::ansi16);
        CellPicture picture{CellLook{}};
        picture.fit(4 * c.scale, c.scale);
        picture.update(frame, reducer);
        ASSERT_EQ(picture.crop(), (BlockRect{0, 0, 4, 2})) << "scale " << c.scale;
        ASSERT_EQ(picture.scale(), c.scale);
        const TermColor lit = reducer.reduce(LED_ON);
        const TermColor black = reducer.reduce(BLACK);
        for (int y = 0; y < c.scale; ++y) {
            std::string line;
            for (int x = 0; x < 4 * c.scale; ++x) {
                const Cell cell = picture.at(x, y / 2);
                EXPECT_FALSE(cell.dot);
                const TermColor color = y % 2 == 0 ? cell.upper : cell.lower;
                line += color == lit ? 'X' : color == black ? '.' : 'o';
            }
            std::string wanted = c.line;
            // The faint block's mark: the middle max(scale / 2, 1) pixels of
            // its middle lines.
            const int side = std::max(c.scale / 2, 1);
            const int first = (c.scale - side) / 2;
            if (c.scale > 1 && y >= first && y < first + side) {
                for (int x = 0; x < side; ++x) {
                    wanted[static_cast<std::size_t>(2 * c.scale + first + x)] = 'o';
                }
            }
            EXPECT_EQ(line, wanted) << "scale " << c.scale << ", line " << y;
        }
    }
}

// The encoder keeps its cells across a resize: whatever a cell held before
// (a small dot at scale 2, say), the picture writes all of it anew.
TEST(CellPicture, ACellIsTheSameWhateverItsBufferHeldBefore)
{
    const Frame frame = block_frame(2, 1, [](int bx, int) { return bx == 0 ? LED_ON : LED_OFF; });
    for (const ColorDepth depth : {ColorDepth::ansi16, ColorDepth::truecolor}) {
        ColorReducer reducer(depth);
        for (int scale = 1; scale <= 4; ++scale) {
            CellPicture picture{DOT_MATRIX_LOOK};
            picture.fit(2 * scale, scale);
            picture.update(frame, reducer);
            ASSERT_EQ(picture.scale(), scale);
            std::vector<Cell> reused(static_cast<std::size_t>(picture.columns()), Cell{LED_ON, LED_ON, true, true});
            picture.cells(0, 0, picture.columns(), reused.data());
            for (int x = 0; x < picture.columns(); ++x) {
                EXPECT_EQ(reused[static_cast<std::size_t>(x)], picture.at(x, 0)) << "scale " << scale << ", cell " << x;
            }
        }
    }
}

TEST(ScreenEncoder, CentresASmallPictureWithBlankMargins)
{
    Screen screen(7, 5);
    screen.show(block_frame(4, 4, block_id));  // 4 x 2 cells
    expect_shows_at(screen, 1, 1);
    EXPECT_EQ(screen.seen(1, 1), (Cell{block_id(0, 0), block_id(0, 1)}));
    EXPECT_EQ(screen.seen(4, 2), (Cell{block_id(3, 2), block_id(3, 3)}));
}

TEST(ScreenEncoder, CropsALargePictureAroundItsMiddle)
{
    Screen screen(40, 10);
    screen.show(block_frame(80, 60, block_id));  // 80 x 30 cells
    expect_shows_at(screen, -20, -10);
    EXPECT_EQ(screen.seen(0, 0).upper, block_id(20, 20));
    EXPECT_EQ(screen.seen(39, 9).lower, block_id(59, 39));
}

TEST(ScreenEncoder, WritesOnlyWhatChanged)
{
    Screen screen(20, 6);
    Frame frame = block_frame(20, 12, [](int bx, int by) { return (bx + by) % 3 == 0 ? LED_ON : LED_OFF; });
    screen.show(frame);
    EXPECT_EQ(screen.show(frame), 0U);

    // One block deep inside: a cursor move, a color and one cell.
    for (int y = 40; y < 48; ++y) {
        for (int x = 56; x < 64; ++x) {
            frame.rgb[static_cast<std::size_t>(y * frame.width + x)] = 0x00FF00;
        }
    }
    EXPECT_LE(screen.show(frame), 30U) << screen.last;
    expect_shows_at(screen, 0, 0);
}

// Rows moved left by k cells go out as DCH plus the cells that came in, with
// the picture filling the terminal's width or leaving a right margin, on
// terminals that erase in either background.
TEST(ScreenEncoder, ShiftedRowsUseDeleteCharacter)
{
    struct Case {
        int terminal_columns;
        int shift_cells;
        Behaviour behaviour;
    };
    for (const Case c : {Case{24, 1, testing::XTERM}, Case{24, 3, testing::XTERM}, Case{30, 1, testing::XTERM},
                         Case{30, 5, testing::XTERM}, Case{24, 3, testing::NO_BACK_COLOR_ERASE},
                         Case{30, 5, testing::NO_BACK_COLOR_ERASE}}) {
        Screen screen(c.terminal_columns, 4, ColorDepth::truecolor, c.behaviour);
        std::mt19937 random(7);
        std::vector<std::uint32_t> pattern(64);
        for (auto& p : pattern) {
            p = random() % 2 != 0 ? LED_ON : LED_OFF;
        }
        auto scrolled = [&](int by) {
            return block_frame(
                24, 8, [&, by](int bx, int row) { return pattern[static_cast<std::size_t>((bx + by + row) % 64)]; });
        };
        screen.show(scrolled(0));
        const std::size_t bytes = screen.show(scrolled(c.shift_cells));
        expect_shows_at(screen, (c.terminal_columns - 24) / 2, 0);
        const std::string dch = "\x1b[" + (c.shift_cells > 1 ? std::to_string(c.shift_cells) : std::string()) + "P";
        EXPECT_NE(screen.last.find(dch), std::string::npos) << c.terminal_columns << " by " << c.shift_cells;
        // Per row: a move, DCH, the new cells; far less than a repaint.
        EXPECT_LE(bytes, 4U * (20 + 32 * static_cast<std::size_t>(c.shift_cells))) << screen.last;
    }
}

std::vector<std::vector<bool>> random_lit(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::vector<bool>> lit(16, std::vector<bool>(80));
    for (auto& row : lit) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            row[column] = random() % 3 == 0;
        }
    }
    return lit;
}

// The LED panel at the sizes a terminal has: today's 80 x 25, every LED a
// dot at 160 x 24, and the full width at 240 x 70.
TEST(ScreenEncoder, ThePanelAtEachSize)
{
    const auto lit = random_lit(3);
    const Frame frame = panel_frame(lit);

    Screen small(80, 25);
    small.show(frame);
    EXPECT_EQ(small.picture.scale(), 1);
    expect_shows_at(small, 0, 8);

    Screen dots(160, 24);
    dots.show(frame);
    ASSERT_EQ(dots.picture.scale(), 2);
    expect_shows_at(dots, 0, 4);
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 80; ++column) {
            const TermColor led =
                lit[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] ? LED_ON : LED_OFF;
            ASSERT_EQ(dots.seen(2 * column, 4 + row), (Cell{led, BLACK, true})) << column << "," << row;
            ASSERT_EQ(dots.seen(2 * column + 1, 4 + row), (Cell{BLACK, BLACK})) << column << "," << row;
        }
    }

    Screen wide(240, 70);
    wide.show(frame);
    EXPECT_EQ(wide.picture.scale(), 3);
    EXPECT_EQ(wide.picture.columns(), 240);
    EXPECT_EQ(wide.picture.rows(), 24);
    expect_shows_at(wide, 0, 23);
}

// A resize clears the terminal's screen (or leaves anything on it): each
// size in turn is drawn whole from the picture there is, before the next
// frame comes.
TEST(ScreenEncoder, RedrawsAfterAResizeInEitherDirection)
{
    Screen screen(80, 25);
    screen.show(panel_frame(random_lit(4)));
    struct Size {
        int columns, rows, scale;
    };
    for (const Size size :
         {Size{160, 24, 2}, Size{240, 70, 3}, Size{160, 50, 2}, Size{80, 25, 1}, Size{40, 10, 1}, Size{240, 70, 3}}) {
        screen.resize(size.columns, size.rows);
        std::string out;
        screen.encoder.encode(screen.picture, out);
        screen.terminal.feed(out);
        EXPECT_EQ(screen.picture.scale(), size.scale);
        expect_shows(screen);
        if (::testing::Test::HasFailure()) {
            FAIL() << "at " << size.columns << "x" << size.rows;
        }
    }
}

// With 16 colors a lit LED (bright red) is never a background, which the
// Linux console would show in the unlit LED's red; nor with 8 colors,
// where bright backgrounds do not exist.
TEST(ScreenEncoder, BrightColorsGoInFrontOnTheLinuxConsole)
{
    struct Size {
        int columns, rows;
    };
    for (const Size size : {Size{80, 25}, Size{160, 24}, Size{240, 70}}) {
        Screen screen(size.columns, size.rows, ColorDepth::ansi16, testing::LINUX_CONSOLE);
        auto lit = random_lit(5);
        screen.show(panel_frame(lit));
        for (int step = 0; step < 5; ++step) {
            for (auto& row : lit) {
                row.erase(row.begin());
                row.push_back(step % 2 == 0);
            }
            screen.show(panel_frame(lit));
        }
        expect_shows(screen);
        if (::testing::Test::HasFailure()) {
            FAIL() << "at " << size.columns << "x" << size.rows;
        }
    }
    // A bright color over a normal one and under it, alone, and over the
    // default background (the lower half of a last row of odd height).
    Screen screen(3, 2, ColorDepth::ansi16, testing::LINUX_CONSOLE);
    const std::uint32_t blocks[3][3] = {
        {LED_ON, LED_OFF, LED_ON}, {LED_OFF, LED_ON, LED_ON}, {0xFFFFFF, 0x00AA00, 0x5555FF}};
    screen.show(block_frame(3, 3, [&](int bx, int by) { return blocks[by][bx]; }));
    expect_shows(screen);
    EXPECT_EQ(screen.seen(2, 1), (Cell{nearest_ansi16(0x5555FF), DEFAULT_COLOR}));
}

// Whether a glyph inks the point (x, y) of a cell seen as 8 x 16 points: the
// blocks as Unicode defines them, the dots as monospaced fonts draw them,
// "●" three quarters of the cell's width across and "•" half as wide.
bool inked(char symbol, int x, int y)
{
    const double dx = x + 0.5 - 4;
    const double dy = y + 0.5 - 8;
    switch (symbol) {
    case 'F': return true;
    case 'U': return y < 8;
    case 'L': return y >= 8;
    case 'D': return dx * dx + dy * dy <= 3.0 * 3.0;
    case 'd': return dx * dx + dy * dy <= 1.5 * 1.5;
    default: return false;
    }
}

// With 16 colors (8 of them backgrounds on the Linux console) a lit LED
// and an unlit one differ by at least 3 : 1 in contrast in the palettes
// terminals come with, at every scale: where a lit LED shows its light,
// most of an unlit one shows a color at least that far from it.  The
// encoder's bytes go through a terminal; each cell is seen through the
// palette, its glyph's points in the foreground and the rest in the
// background.
TEST(ScreenEncoder, LitAndUnlitLedsDifferByThreeToOneInSixteenColors)
{
    struct Palette {
        const char* name;
        std::array<std::uint32_t, 16> rgb;
        Behaviour behaviour;
    };
    const Palette palettes[] = {
        {"xterm", testing::XTERM_PALETTE, testing::XTERM},
        {"Linux console (VGA)", testing::LINUX_CONSOLE_PALETTE, testing::LINUX_CONSOLE},
        {"Tango (GNOME Terminal, Terminator, Tilix)", testing::TANGO_PALETTE, testing::XTERM},
        {"GNOME (VTE)", testing::GNOME_PALETTE, testing::XTERM},
    };
    // Scale 1 (half blocks), 2 (dots) and 3 to 8 (dots of half blocks).
    struct Size {
        int columns, rows;
    };
    const Size sizes[] = {{80, 25}, {160, 24}, {240, 24}, {320, 32}, {400, 40}, {480, 48}, {560, 56}, {640, 64}};
    const auto lit = random_lit(6);
    const Frame frame = panel_frame(lit);
    for (const Palette& palette : palettes) {
        std::string figures;
        for (const Size size : sizes) {
            Screen screen(size.columns, size.rows, ColorDepth::ansi16, palette.behaviour);
            screen.show(frame);
            const int scale = screen.picture.scale();
            // An LED is scale cells across and scale half cells down: the
            // same number of points both ways.
            const int side = 8 * scale;
            const int left = (size.columns - screen.picture.columns()) / 2 * 8;
            const int top = (size.rows - screen.picture.rows()) / 2 * 16;
            const auto rgb_at = [&](int column, int row, int x, int y) {
                const int px = left + column * side + x;
                const int py = top + row * side + y;
                const auto& glyph = screen.terminal.glyph(px / 8, py / 16);
                const TermColor color = inked(glyph.symbol, px % 8, py % 16) ? glyph.foreground : glyph.background;
                EXPECT_TRUE(color < 16 && glyph.symbol != '?') << palette.name << " at scale " << scale;
                return palette.rgb[color & 0x0F];
            };
            // Where the first lit LED shows its light: its brightest color.
            std::size_t first_lit = 0;
            while (!lit[first_lit / 80][first_lit % 80]) {
                ++first_lit;
            }
            const int lit_column = static_cast<int>(first_lit % 80);
            const int lit_row = static_cast<int>(first_lit / 80);
            std::uint32_t light = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    light = std::max(light, rgb_at(lit_column, lit_row, x, y),
                                     [](std::uint32_t a, std::uint32_t b) { return luminance(a) < luminance(b); });
                }
            }
            std::vector<std::pair<int, int>> lights;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    if (rgb_at(lit_column, lit_row, x, y) == light) {
                        lights.emplace_back(x, y);
                    }
                }
            }
            // Where the picture has room for a shape, an unlit LED still
            // shows as one: not all of it is one color.
            if (scale >= 2) {
                std::size_t first_unlit = 0;
                while (lit[first_unlit / 80][first_unlit % 80]) {
                    ++first_unlit;
                }
                std::set<std::uint32_t> colors;
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        colors.insert(
                            rgb_at(static_cast<int>(first_unlit % 80), static_cast<int>(first_unlit / 80), x, y));
                    }
                }
                EXPECT_GT(colors.size(), 1U) << palette.name << " at scale " << scale;
            }
            // What every LED shows most there.
            double dimmest_lit = 1;
            double brightest_unlit = 0;
            for (int row = 0; row < 16; ++row) {
                for (int column = 0; column < 80; ++column) {
                    std::map<std::uint32_t, int> seen;
                    for (const auto& [x, y] : lights) {
                        ++seen[rgb_at(column, row, x, y)];
                    }
                    const auto most = std::max_element(
                        seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
                    const double l = luminance(most->first);
                    if (lit[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
                        dimmest_lit = std::min(dimmest_lit, l);
                    } else {
                        brightest_unlit = std::max(brightest_unlit, l);
                    }
                }
            }
            const double contrast = (dimmest_lit + 0.05) / (brightest_unlit + 0.05);
            EXPECT_GE(contrast, 3.0) << palette.name << " at scale " << scale;
            char figure[16];
            std::snprintf(figure, sizeof figure, " %.2f", contrast);
            figures += figure;
        }
        std::printf("%s, scales 1 to 8:%s\n", palette.name, figures.c_str());
    }
}

// The sign at 50 column steps a second: every frame moves the panel one
// LED left and brings a new column in at the right, on terminals that erase
// in either background.
TEST(ScreenEncoder, ScrollingPanelStaysWithinItsByteBudget)
{
    struct Case {
        ColorDepth depth;
        int columns, rows;
        std::size_t most_bytes;
        Behaviour behaviour;
    };
    for (const Case c : {Case{ColorDepth::truecolor, 80, 25, 700, testing::XTERM},
                         Case{ColorDepth::truecolor, 100, 40, 700, testing::XTERM},
                         Case{ColorDepth::xterm256, 80, 25, 700, testing::XTERM},
                         Case{ColorDepth::ansi16, 80, 30, 700, testing::XTERM},
                         Case{ColorDepth::truecolor, 160, 24, 1200, testing::XTERM},
                         Case{ColorDepth::ansi16, 160, 24, 1200, testing::XTERM},
                         Case{ColorDepth::truecolor, 240, 70, 1200, testing::XTERM},
                         Case{ColorDepth::truecolor, 100, 40, 700, testing::NO_BACK_COLOR_ERASE},
                         Case{ColorDepth::truecolor, 160, 24, 1200, testing::NO_BACK_COLOR_ERASE}}) {
        Screen screen(c.columns, c.rows, c.depth, c.behaviour);
        std::mt19937 random(1);
        std::vector<std::vector<bool>> lit(16, std::vector<bool>(80));
        screen.show(panel_frame(lit));
        std::size_t most = 0;
        std::size_t total = 0;
        constexpr int steps = 50;
        for (int step = 0; step < steps; ++step) {
            for (auto& row : lit) {
                row.erase(row.begin());
                row.push_back(random() % 3 == 0);
            }
            const std::size_t bytes = screen.show(panel_frame(lit));
            most = std::max(most, bytes);
            total += bytes;
        }
        expect_shows(screen);
        EXPECT_LE(most, c.most_bytes);
        std::printf("depth %d, %dx%d%s: %zu bytes per step at most, %zu bytes/s at 50 steps/s\n",
                    static_cast<int>(c.depth), c.columns, c.rows, c.behaviour.back_color_erase ? "" : " without BCE",
                    most, total * 50 / steps);
    }
}

TEST(Color, NearestPaletteEntries)
{
    struct Case {
        std::uint32_t rgb;
        std::uint8_t xterm256;
        std::uint8_t ansi16;
    };
    const Case cases[] = {
        {BLACK, 16, 0},      {LED_OFF, 52, 1},  {LED_ON, 196, 9},   {0xAAAAAA, 248, 7}, {0x555555, 240, 8},
        {0xFFFFFF, 231, 15}, {0x0000AA, 19, 4}, {0xAA5500, 130, 3}, {0x808080, 244, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_xterm256(c.rgb), c.xterm256) << std::hex << c.rgb;
        EXPECT_EQ(nearest_ansi16(c.rgb), c.ansi16) << std::hex << c.rgb;
    }
}

TEST(Color, SgrParametersPerDepth)
{
    struct Case {
        ColorDepth depth;
        std::uint32_t rgb;
        const char* foreground;
        const char* background;
    };
    const Case cases[] = {
        {ColorDepth::truecolor, LED_OFF, "38;2;81;0;0", "48;2;81;0;0"},
        {ColorDepth::xterm256, LED_OFF, "38;5;52", "48;5;52"},
        {ColorDepth::ansi16, LED_OFF, "31", "41"},
        {ColorDepth::ansi16, LED_ON, "91", "101"},
    };
    for (const Case& c : cases) {
        ColorReducer reducer(c.depth);
        std::string foreground;
        std::string background;
        reducer.append_foreground(foreground, reducer.reduce(c.rgb));
        reducer.append_background(background, reducer.reduce(c.rgb));
        EXPECT_EQ(foreground, c.foreground);
        EXPECT_EQ(background, c.background);
    }
}

TEST(Color, DepthFromTheEnvironment)
{
    struct Case {
        const char* colorterm;
        const char* term;
        int terminfo;
        ColorDepth expected;
    };
    const Case cases[] = {
        {"truecolor", "xterm", 8, ColorDepth::truecolor},
        {"24bit", nullptr, -1, ColorDepth::truecolor},
        {nullptr, "xterm-256color", -1, ColorDepth::xterm256},
        {"", "screen", 256, ColorDepth::xterm256},
        {"yes", "xterm", 8, ColorDepth::ansi16},
        {nullptr, nullptr, -1, ColorDepth::ansi16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detect_color_depth(c.colorterm, c.term, c.terminfo), c.expected)
            << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
    }
}

// Counting color numbers must pick what counting RGB values picks, also
// where two numbers show one color (as 0 and 7 do on the LED panel).
TEST(CellPicture, CountingColorNumbersAgreesWithCountingRgb)
{
    Frame frame;
    frame.width = 64;
    frame.height = 24;  // the last block row is cut short
    frame.palette = {0x000000, 0x510000, 0x00FF00, 0xFF0000, 0x0000FF, 0x510000, 0x123456, 0x000000};
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const int block = (y / 8) * 8 + x / 8;  // 1, 2 or more numbers a block
            const int spread = block % 3 == 0 ? 1 : block % 3 == 1 ? 2 : 5;
            frame.colors.push_back(static_cast<std::uint8_t>((block + static_cast<int>(next()) % spread) % 8));
        }
    }
    for (std::uint8_t c : frame.colors) {
        frame.rgb.push_back(frame.palette[c]);
    }
    for (int y = 0; y < frame.height; y += 8) {
        for (int x = 0; x < frame.width; x += 8) {
            EXPECT_EQ(block_color_by_number(frame, x, y), block_color(frame, x, y)) << x << "," << y;
        }
    }
}

// The picture kept up to date from the scanout's changed groups and color
// numbers is the one made by comparing every block's RGB, step by step, as
// random bytes go into random planes of a band of mode 12h.
TEST(CellPicture, ChangedGroupsGiveWhatComparingPixelsGives)
{
    Vga vga;
    bios_set_video_mode(vga, VIDEO_MODE_GRAPHICS_640X480X16);
    ColorReducer colors(ColorDepth::truecolor);
    CellPicture by_groups{DOT_MATRIX_LOOK};
    CellPicture by_pixels{DOT_MATRIX_LOOK};
    by_groups.fit(80, 25);
    by_pixels.fit(80, 25);
    Frame numbers;
    numbers.wants_rgb = false;
    Frame pixels;
    std::mt19937 random(7);
    for (int step = 0; step < 40; ++step) {
        // Whole blocks of a color, and a few odd bytes.
        for (int write = 0; write < 40; ++write) {
            vga.write_port(0x3C4, 0x02);
            vga.write_port(0x3C5, static_cast<std::uint8_t>(random() % 16));
            const auto block = static_cast<std::uint32_t>(20 * 640 + (random() % 16) * 640 + random() % 80);
            const auto byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 2 * 0xFF);
            for (std::uint32_t line = 0; line < 8; ++line) {
                vga.write_memory(0xA0000 + block + line * 80, byte);
            }
        }
        vga.scanout(numbers);
        ASSERT_TRUE(numbers.groups_known);
        by_groups.update(numbers, colors);
        vga.scanout(pixels);
        pixels.groups_known = false;
        by_pixels.update(pixels, colors);
        ASSERT_EQ(by_groups.crop(), by_pixels.crop()) << "step " << step;
        ASSERT_EQ(by_groups.scale(), by_pixels.scale()) << "step " << step;
        for (int row = 0; row < by_groups.rows(); ++row) {
            for (int column = 0; column < by_groups.columns(); ++column) {
                ASSERT_EQ(by_groups.at(column, row), by_pixels.at(column, row))
                    << "step " << step << " cell " << column << "," << row;
            }
        }
    }
}

}  // namespace
}  // namespace pc::terminal
