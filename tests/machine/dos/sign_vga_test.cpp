// RAVIK.COM on each DOS PC, with DOSVFONT.COM for the font, KEYAFTER.COM to
// press a key after an exact number of column steps and VGADUMP.COM to keep
// the VGA's planes, palette and DAC at the switch back to mode 03h, against
// the sign on our PC after the same steps on the virtual clock.  The cases
// are the batches of one run: on DOSBox a run each, on the boot disks one
// boot for all.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "tests/support/dos/dos_pc.h"
#include "tests/support/dos/vga_dump_compare.h"
#include "tests/support/dos/vga_script_runner.h"
#include "tests/support/sign_machine.h"

namespace {

constexpr int STEPS_PER_GLYPH = 16;
// Space, as the BIOS keyboard buffer holds it: scan code 39h, ASCII 20h.
constexpr char KEY_WORD[] = "3920";

// A batch line holds at most 127 bytes, as DOS reads it: after 120 bytes
// of text there is no room for /w1, and that text runs at the default
// pause.
constexpr const char* SHORT_PAUSE = "/w1";

struct Text {
    const char* name;
    std::string shift_jis;
    const char* option = SHORT_PAUSE;
};

// Shift-JIS bytes; none of them is a byte the DOS shell reads as a pipe,
// a redirection or a batch variable.
const Text TEXTS[] = {
    {"Sign", "\x93\x64\x8C\xF5\x8C\x66\x8E\xA6\x94\xC2"},  // 電光掲示板
    // The iroha and 電光掲示板で流れる文字列。: 60 characters, a full table.
    {"SixtyCharacters",
     "\x82\xA2\x82\xEB\x82\xCD\x82\xC9\x82\xD9\x82\xD6\x82\xC6\x82\xBF\x82\xE8\x82\xCA\x82\xE9\x82\xF0"
     "\x82\xED\x82\xA9\x82\xE6\x82\xBD\x82\xEA\x82\xBB\x82\xC2\x82\xCB\x82\xC8\x82\xE7\x82\xDE\x82\xA4"
     "\x82\xEE\x82\xCC\x82\xA8\x82\xAD\x82\xE2\x82\xDC\x82\xAF\x82\xD3\x82\xB1\x82\xA6\x82\xC4\x82\xA0"
     "\x82\xB3\x82\xAB\x82\xE4\x82\xDF\x82\xDD\x82\xB5\x82\xEF\x82\xD0\x82\xE0\x82\xB9\x82\xB7\x93\x64"
     "\x8C\xF5\x8C\x66\x8E\xA6\x94\xC2\x82\xC5\x97\xAC\x82\xEA\x82\xE9\x95\xB6\x8E\x9A\x97\xF1\x81\x42",
     ""},
    // DOS/Vで電光掲示板: 17 bytes, so every pair after "DOS/" straddles two
    // characters and the last byte pairs with the terminator.
    {"OddLength", "DOS/V\x82\xC5\x93\x64\x8C\xF5\x8C\x66\x8E\xA6\x94\xC2"},
    // A user-defined code, あ, an unassigned row, 熙 (the last JIS X 0208
    // kanji) and a code past the last row: three the font does not have.
    {"MissingCodes", "\xF0\x40\x82\xA0\x85\x40\xEA\xA4\xEF\xFC"},
    {"OneGlyph", "\x81\xA1"},  // ■
};

struct Case {
    const Text* text;
    int steps;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.text->name << ", " << c.steps << " steps"; }

int glyphs_of(const Text& t) { return static_cast<int>((t.shift_jis.size() + 1) / 2); }

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const Text& t : TEXTS) {
        std::set<int> steps = {1, 16, 17, 80, STEPS_PER_GLYPH * glyphs_of(t) + 1};
        for (int n : steps) {
            all.push_back({&t, n});
        }
    }
    return all;
}

// The sign ends at the poll after the glyph in which the key came, so the
// VGA it leaves is the one of the last pause of that glyph.
int last_step_of(const Case& c) { return (c.steps + STEPS_PER_GLYPH - 1) / STEPS_PER_GLYPH * STEPS_PER_GLYPH; }

vga_script::Dump model_after(const Case& c)
{
    ravik_test::SignMachine machine;
    pc::DosvFont font(pc::find_font_files());
    machine.font = [&font](std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) {
        return font.read_pattern(code, width, height, destination);
    };
    const int last_step = last_step_of(c);
    vga_script::Dump dump;
    machine.on_pause([&] {
        if (machine.pauses() == c.steps) {
            machine.type({machine.clock().now(), {' '}});
        }
        if (machine.pauses() == last_step) {
            dump = vga_script::dump(machine.pc().vga());
        }
    });
    EXPECT_EQ(machine.run({c.text->shift_jis, "/w1"}), 0);
    EXPECT_EQ(machine.pauses(), last_step);
    return dump;
}

std::string line_of(const Case& c)
{
    std::string line = "RAVIK " + c.text->shift_jis;
    if (*c.text->option != 0) {
        line += std::string(" ") + c.text->option;
    }
    return line;
}

class SignOnPc : public ::testing::TestWithParam<dos_pc::Kind> {};

TEST_P(SignOnPc, LeavesTheSamePlanesPaletteAndDacAsTheModel)
{
    DOS_PC_OR_SKIP(pc);
    const std::vector<Case> all = cases();
    // Each batch loads the font service and the dump once, whether the PC
    // starts afresh or keeps them from the batch before; KEYAFTER without
    // arguments then tells how many pauses RAVIK.COM took.
    std::vector<dos_pc::Batch> batches;
    for (const Case& c : all) {
        batches.push_back({"DOSVFONT", "KEYAFTER " + std::to_string(c.steps) + " " + KEY_WORD, "VGADUMP", line_of(c),
                           "KEYAFTER > STEPS.TXT"});
    }
    const dos_pc::Run run = pc->run({.programs = {"RAVIK.COM", "DOSVFONT.COM", "KEYAFTER.COM", "VGADUMP.COM"}}, batches,
                                    std::chrono::seconds(240));
    ASSERT_TRUE(run.completed) << run.log;

    for (std::size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        SCOPED_TRACE(::testing::PrintToString(c));
        const dos_pc::Files& files = run.batches[i];
        ASSERT_TRUE(files.exists("PLANES.BIN")) << "RAVIK.COM did not set mode 03h";
        EXPECT_EQ(std::stoi(files.read("STEPS.TXT")), last_step_of(c));
        expect_same_dump(model_after(c), files, pc->name());
    }
}

INSTANTIATE_TEST_SUITE_P(Pcs, SignOnPc, ::testing::ValuesIn(dos_pc::every_kind()), dos_pc::name_of);

}  // namespace
