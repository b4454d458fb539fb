// DOSVFONT.COM on each DOS PC, against the Linux build's font service: every
// code, byte for byte, with the registers and flags as the caller left them;
// other calls passed on to the BIOS; and what it keeps of memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "tests/support/dos/dos_pc.h"

namespace {

// As font_ask.asm writes its answers.
constexpr std::size_t DESTINATION_BYTES = 72;
constexpr std::uint8_t UNTOUCHED = 0xA5;
constexpr std::uint16_t DI_IN = 0xD1D1;
constexpr std::uint16_t BP_IN = 0xB9B9;
constexpr std::uint16_t FLAGS_IN = 0x0ED7;
// OF DF IF TF SF ZF AF PF CF: the flags a real-mode caller can set and read.
constexpr std::uint16_t CALLER_FLAGS = 0x0FD5;
constexpr std::size_t HEAD_BYTES = 14;
constexpr std::size_t ANSWER_BYTES = DESTINATION_BYTES + 18;

constexpr std::uint16_t READ_FONT_PATTERN = 0x1800;
constexpr std::uint8_t TEXT_MODE = 0x03;
constexpr std::uint8_t PANEL_MODE = 0x12;
constexpr unsigned PARAGRAPH_BYTES = 16;

struct Request {
    std::uint16_t code;
    std::uint8_t width;
    std::uint8_t height;
    std::uint16_t bx = 0;
};

struct Answer {
    std::array<std::uint8_t, DESTINATION_BYTES> destination{};
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si_moved = 0, di = 0, bp = 0, flags = 0, segments_kept = 0;
    bool operator==(const Answer&) const = default;
};

// What INT 10h AH=0Fh returns.
struct VideoMode {
    std::uint8_t mode = 0;     // AL
    std::uint8_t columns = 0;  // AH
    std::uint8_t page = 0;     // BH
    bool operator==(const VideoMode&) const = default;
};

struct Asked {
    std::uint16_t free_paragraphs = 0;
    std::array<VideoMode, 3> modes{};  // at start, after mode 12h, after mode 03h
    std::vector<Answer> answers;
};

std::uint16_t word_at(const std::string& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                      static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

Asked parse(const std::string& bytes, std::size_t requests)
{
    if (bytes.size() != HEAD_BYTES + requests * ANSWER_BYTES) {
        throw std::runtime_error("FONTASK wrote " + std::to_string(bytes.size()) + " bytes");
    }
    Asked asked;
    asked.free_paragraphs = word_at(bytes, 0);
    for (std::size_t i = 0; i < asked.modes.size(); ++i) {
        const std::uint16_t ax = word_at(bytes, 2 + i * 4);
        const std::uint16_t bx = word_at(bytes, 4 + i * 4);
        asked.modes[i] = {static_cast<std::uint8_t>(ax & 0xFF), static_cast<std::uint8_t>(ax >> 8),
                          static_cast<std::uint8_t>(bx >> 8)};
    }
    for (std::size_t i = 0; i < requests; ++i) {
        const std::size_t at = HEAD_BYTES + i * ANSWER_BYTES;
        Answer answer;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), DESTINATION_BYTES, answer.destination.begin());
        const std::size_t r = at + DESTINATION_BYTES;
        answer.ax = word_at(bytes, r);
        answer.bx = word_at(bytes, r + 2);
        answer.cx = word_at(bytes, r + 4);
        answer.dx = word_at(bytes, r + 6);
        answer.si_moved = word_at(bytes, r + 8);
        answer.di = word_at(bytes, r + 10);
        answer.bp = word_at(bytes, r + 12);
        answer.flags = word_at(bytes, r + 14);
        answer.segments_kept = word_at(bytes, r + 16);
        asked.answers.push_back(answer);
    }
    return asked;
}

std::string ask_file(const std::vector<Request>& requests)
{
    std::string bytes;
    for (const Request& request : requests) {
        for (std::uint16_t word :
             {request.code, static_cast<std::uint16_t>(request.width | request.height << 8), request.bx}) {
            bytes += static_cast<char>(word & 0xFF);
            bytes += static_cast<char>(word >> 8);
        }
    }
    return bytes;
}

// What a caller expects back: its own registers and flags, and in the
// destination the Linux service's pattern, or nothing where it has none.
Answer expected(pc::DosvFont& font, const Request& request)
{
    Answer answer;
    answer.destination.fill(UNTOUCHED);
    font.read_pattern(request.code, request.width, request.height, answer.destination.data());
    answer.ax = READ_FONT_PATTERN;
    answer.bx = request.bx;
    answer.cx = request.code;
    answer.dx = static_cast<std::uint16_t>(request.width << 8 | request.height);
    answer.di = DI_IN;
    answer.bp = BP_IN;
    answer.flags = FLAGS_IN & CALLER_FLAGS;
    answer.segments_kept = 1;
    return answer;
}

bool untouched(const Answer& answer)
{
    return std::all_of(answer.destination.begin(), answer.destination.end(),
                       [](std::uint8_t byte) { return byte == UNTOUCHED; });
}

std::string hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04Xh", value);
    return text;
}

class FontServiceTest : public ::testing::TestWithParam<dos_pc::Kind> {
protected:
    void SetUp() override
    {
        pc_ = dos_pc::make(GetParam());
        if (std::string why = pc_->unavailable_reason(); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    // Runs the lines with ASK.BIN holding the requests.
    void run(const std::vector<Request>& requests, const dos_pc::Batch& lines)
    {
        requests_ = requests;
        const dos_pc::Run run =
            pc_->run({.programs = {"DOSVFONT.COM", "FONTASK.COM"}, .files = {{"ASK.BIN", ask_file(requests)}}}, lines,
                     std::chrono::seconds(100));
        ASSERT_TRUE(run.completed) << run.log;
        files_ = run.batches[0];
    }

    Asked asked(const std::string& dos_name) const { return parse(files_.read(dos_name), requests_.size()); }

    std::unique_ptr<dos_pc::DosPc> pc_;
    dos_pc::Files files_;
    std::vector<Request> requests_;
};

TEST_P(FontServiceTest, AnswersEveryCodeAsTheLinuxFontServiceDoes)
{
    std::vector<Request> requests;
    for (unsigned code = 0; code <= UINT16_MAX; ++code) {
        requests.push_back({static_cast<std::uint16_t>(code), 16, 16});
    }
    run(requests, {"FONTASK BEFORE.BIN", "DOSVFONT > LOAD.TXT", "FONTASK AFTER.BIN"});

    // None of the PCs has a font service of its own: every pattern is
    // DOSVFONT's.
    const Asked before = asked("BEFORE.BIN");
    EXPECT_TRUE(std::all_of(before.answers.begin(), before.answers.end(), untouched));

    pc::DosvFont font(pc::find_font_files());
    const Asked after = asked("AFTER.BIN");
    std::vector<std::string> wrong;
    unsigned served = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        Answer answer = after.answers[i];
        answer.flags &= CALLER_FLAGS;
        const Answer want = expected(font, requests[i]);
        served += untouched(want) ? 0 : 1;
        if (answer != want) {
            wrong.push_back(hex(requests[i].code));
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " codes answered otherwise than on Linux, first " << wrong.front();
    // Beside the Linux service's 7,724 double-byte characters, 158 x 256
    // codes composed from half-width characters (20h-7Eh, A1h-DFh high).
    EXPECT_GT(served, 7000u + 158u * 256u);
}

TEST_P(FontServiceTest, PassesEveryOtherCallToTheBios)
{
    std::vector<Request> requests;
    for (std::uint16_t code : {0x82A0, 0x8140, 0x4142, 0x889F, 0x0000}) {
        for (auto [width, height] : {std::pair{8, 16}, {24, 24}, {16, 24}, {24, 16}, {16, 8}, {0, 0}}) {
            requests.push_back({code, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height)});
        }
        requests.push_back({code, 16, 16, 0x0001});
        requests.push_back({code, 16, 16, 0x0100});
    }
    run(requests, {"FONTASK BEFORE.BIN", "DOSVFONT > LOAD.TXT", "FONTASK AFTER.BIN"});

    const Asked before = asked("BEFORE.BIN");
    const Asked after = asked("AFTER.BIN");
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(after.answers[i], before.answers[i])
            << "code " << hex(requests[i].code) << ", " << int{requests[i].width} << " x " << int{requests[i].height}
            << ", BX " << hex(requests[i].bx);
    }
    // Get video mode, and the mode sets, as the BIOS answers them alone.
    EXPECT_EQ(after.modes, before.modes);
    EXPECT_EQ(after.modes[0].mode, TEXT_MODE);
    EXPECT_EQ(after.modes[1].mode, PANEL_MODE);
    EXPECT_EQ(after.modes[2].mode, TEXT_MODE);
}

TEST_P(FontServiceTest, StaysResidentOnceInWellUnder400KiB)
{
    const std::vector<Request> requests = {{0x82A0, 16, 16}};
    run(requests, {"FONTASK BEFORE.BIN", "DOSVFONT > LOAD.TXT", "FONTASK AFTER.BIN", "DOSVFONT > AGAIN.TXT",
                   "FONTASK AGAIN.BIN"});

    const unsigned kept_bytes =
        (asked("BEFORE.BIN").free_paragraphs - asked("AFTER.BIN").free_paragraphs) * PARAGRAPH_BYTES;
    std::printf("DOSVFONT.COM keeps %u bytes (%.1f KiB) of conventional memory\n", kept_bytes, kept_bytes / 1024.0);
    EXPECT_LT(kept_bytes, 400u * 1024u);
    EXPECT_GT(kept_bytes, 240u * 1024u);
    // It says what it keeps: the PSP and itself, without the block's header.
    const std::string& loaded = files_.read("LOAD.TXT");
    unsigned said_kib = 0;
    ASSERT_EQ(std::sscanf(loaded.c_str(), "DOSVFONT: 16 x 16 DOS/V font service resident, %u KiB.", &said_kib), 1)
        << loaded;
    EXPECT_NEAR(said_kib, kept_bytes / 1024.0, 1.0);

    // A second copy sees the first answer and does not stay.
    EXPECT_EQ(asked("AGAIN.BIN").free_paragraphs, asked("AFTER.BIN").free_paragraphs);
    EXPECT_NE(files_.read("AGAIN.TXT").find("not loaded"), std::string::npos) << files_.read("AGAIN.TXT");
}

INSTANTIATE_TEST_SUITE_P(Pcs, FontServiceTest, ::testing::ValuesIn(dos_pc::every_kind()), dos_pc::name_of);

}  // namespace
