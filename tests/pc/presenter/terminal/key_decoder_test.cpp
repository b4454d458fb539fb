// Terminal bytes to DOS console codes.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <string>
#include <vector>

#include "pc/keyboard/key_buffer.h"
#include "pc/presenter/terminal/key_decoder.h"
#include "pc/text/cp932.h"

namespace pc::terminal {
namespace {

using namespace std::chrono_literals;
using Codes = std::vector<int>;

// Each call builds a new decoder, so no half-read sequence or queued code passes from one test to
// the next. Typed text goes through the real text::locale_to_cp932.
KeyDecoder make_decoder()
{
    return KeyDecoder([](std::string_view typed) { return text::locale_to_cp932(typed); });
}

Codes drain(KeyDecoder& decoder)
{
    Codes codes;
    // The loop tests whether a code is there, not its value, so the 0 that leads an extended key
    // does not end it.
    while (auto code = decoder.next()) {
        codes.push_back(*code);
    }
    return codes;
}

// Complete keys decode at once, without waiting for the Esc timeout.
TEST(KeyDecoder, KeysAsDosReturnsThem)
{
    struct Case {
        const char* name;
        std::string bytes;
        Codes codes;
    };
    // An extended key is two entries, 0 and then its own code. Modified keys without codes of
    // their own fall back to the plain key's: Ctrl+Up gives 48h. In the case of the long numbers,
    // 4294967307 is 2^32 + 11, which cut to 32 bits would be 11, the number of F1.
    const Case cases[] = {
        {"printable", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
        {"Enter as CR and as LF", "\r\n", {0x0D, 0x0D}},
        {"Backspace as DEL and BS", "\x7f\x08", {0x08, 0x08}},
        {"Tab", "\t", {0x09}},
        {"Ctrl+A, Ctrl+C, Ctrl+Z, Ctrl+\\", "\x01\x03\x1a\x1c", {0x01, 0x03, 0x1A, 0x1C}},
        {"arrows, CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {0, 0x48, 0, 0x50, 0, 0x4D, 0, 0x4B}},
        {"arrows, SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {0, 0x48, 0, 0x50, 0, 0x4D, 0, 0x4B}},
        {"Home", "\x1b[1~\x1b[H\x1bOH\x1b[7~", {0, 0x47, 0, 0x47, 0, 0x47, 0, 0x47}},
        {"End", "\x1b[4~\x1b[F\x1bOF", {0, 0x4F, 0, 0x4F, 0, 0x4F}},
        {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0, 0x52, 0, 0x53, 0, 0x49, 0, 0x51}},
        {"F1-F4, SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 0x3B, 0, 0x3C, 0, 0x3D, 0, 0x3E}},
        {"F1-F4, VT220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {0, 0x3B, 0, 0x3C, 0, 0x3D, 0, 0x3E}},
        {"F5-F12",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {0, 0x3F, 0, 0x40, 0, 0x41, 0, 0x42, 0, 0x43, 0, 0x44, 0, 0x85, 0, 0x86}},
        {"Linux console F1, F5", "\x1b[[A\x1b[[E", {0, 0x3B, 0, 0x3F}},
        {"Shift/Ctrl/Alt+F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {0, 0x54, 0, 0x5E, 0, 0x68}},
        {"Shift/Ctrl/Alt+F10", "\x1b[21;2~\x1b[21;5~\x1b[21;3~", {0, 0x5D, 0, 0x67, 0, 0x71}},
        {"modified keys without codes of their own", "\x1b[1;5A\x1b[24;2~", {0, 0x48, 0, 0x86}},
        {"Shift+Tab", "\x1b[Z", {0, 0x0F}},
        {"Alt+letter", "\x1bx\x1bQ", {0, 0x2D, 0, 0x10}},
        {"unknown sequences swallowed whole", "\x1b[99~a\x1b[<0;12;5Mb\x1bOzc", {'a', 'b', 'c'}},
        {"numbers too long for any key, not wrapped round to one", "\x1b[99999999999~a\x1b[4294967307~b", {'a', 'b'}},
        {"Esc Esc: the first is Esc", "\x1b\x1b[A", {0x1B, 0, 0x48}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder = make_decoder();
        decoder.feed(c.bytes, 0ms);
        EXPECT_EQ(drain(decoder), c.codes) << c.name;
    }
}

TEST(KeyDecoder, LoneEscAfterTheTimeoutOnly)
{
    KeyDecoder decoder = make_decoder();
    decoder.feed("\x1b", 0ms);
    // The tests pass the time in, so nothing really waits. One millisecond short of the deadline
    // the Esc may still begin a sequence and is held back.
    decoder.advance(ESC_TIMEOUT - 1ms);
    EXPECT_TRUE(decoder.empty());
    ASSERT_TRUE(decoder.deadline().has_value());
    // The deadline is a point in time, not a time left: fed at 0 ms, it equals the timeout itself.
    EXPECT_EQ(*decoder.deadline(), ESC_TIMEOUT);
    decoder.advance(ESC_TIMEOUT);
    EXPECT_EQ(drain(decoder), Codes{0x1B});
    EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, SequenceSplitAcrossReads)
{
    KeyDecoder decoder = make_decoder();
    decoder.feed("\x1b", 0ms);
    decoder.feed("[", 10ms);
    // The "[" starts the timeout anew. Counted from the Esc at 0 ms it would have run out 9 ms
    // before this, and the "15~" below would come out as text instead of F5.
    decoder.advance(10ms + ESC_TIMEOUT - 1ms);
    EXPECT_TRUE(decoder.empty());
    decoder.feed("15~", 20ms);
    EXPECT_EQ(drain(decoder), (Codes{0, 0x3F}));

    // Cut short by the timeout: swallowed, and what follows is typed text.
    decoder.feed("\x1b[1;", 100ms);
    decoder.advance(100ms + ESC_TIMEOUT);
    // Had the sequence still been open, this 5 would have been its modifier, as in Ctrl+Up's ESC
    // [1;5A.
    decoder.feed("5x", 200ms);
    EXPECT_EQ(drain(decoder), (Codes{'5', 'x'}));
}

TEST(KeyDecoder, CodesQueueUntilRead)
{
    KeyDecoder decoder = make_decoder();
    decoder.feed("ab", 0ms);
    decoder.feed("\x1b[D", 1ms);
    EXPECT_EQ(decoder.next(), 'a');
    // Reading between feeds does not disturb the order: new codes go behind those still unread.
    decoder.feed("c", 2ms);
    EXPECT_EQ(drain(decoder), (Codes{'b', 0, 0x4B, 'c'}));
}

// The codes decoded, handed to the PC's key buffer as the terminal presenter
// hands them over.
void hand_over(KeyDecoder& decoder, KeyBuffer& keys)
{
    std::string codes;
    for (int code : drain(decoder)) {
        // A std::string carries its length, so the 0 of an extended key goes through as a char
        // like the others.
        codes.push_back(static_cast<char>(code));
    }
    keys.press(codes);
}

// Ctrl+C is counted as it is typed, read or not; Ctrl+@ (00h 03h) is not
// one.
TEST(KeyDecoder, CountsCtrlC)
{
    KeyDecoder decoder = make_decoder();
    KeyBuffer keys;
    // The length is given because a string made from the literal alone would end before the 0
    // byte, which is the Ctrl+@ here.
    decoder.feed(std::string("a\x03\0", 3), 0ms);
    hand_over(decoder, keys);
    EXPECT_EQ(keys.ctrl_c_presses(), 1);
    Codes read;
    while (auto code = keys.next()) {
        read.push_back(*code);
    }
    EXPECT_EQ(read, (Codes{'a', 0x03, 0, 0x03}));
    decoder.feed("\x1b[A\x03", 1ms);
    hand_over(decoder, keys);
    // The count runs on from 1: reading the buffer empty did not reset it.
    EXPECT_EQ(keys.ctrl_c_presses(), 2);
}

TEST(KeyDecoder, LocaleTextBecomesCp932OnceComplete)
{
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    KeyDecoder decoder = make_decoder();
    // E3 81 82 is the UTF-8 form of one hiragana letter, 82 A0 in CP932. Its first two bytes give
    // no code until the third arrives.
    decoder.feed("\xe3\x81", 0ms);
    EXPECT_TRUE(decoder.empty());
    decoder.feed("\x82z", 1ms);
    EXPECT_EQ(drain(decoder), (Codes{0x82, 0xA0, 'z'}));
    // Not UTF-8: the byte as it is.
    decoder.feed("\xff", 2ms);
    EXPECT_EQ(drain(decoder), Codes{0xFF});
    // The locale belongs to the whole process, so it is put back to "C" for the tests that run
    // after this one.
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace pc::terminal
