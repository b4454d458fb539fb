// The page's address as the sign's command line.
#include "programs/web/address.h"

#include <gtest/gtest.h>

#include "programs/web/page_data.h"

namespace {

using web::Address;

TEST(ParseAddress, ReadsTheFormEncodedParameters)
{
    struct Case {
        const char* query;
        Address expected;
    };
    const Case cases[] = {
        {"", Address{}},
        {"?", Address{}},
        {"?text=%E9%9B%BB%E5%85%89&w=20000", Address{.text = "\u96FB\u5149", .pause = "20000"}},
        {"text=a+b%20c", Address{.text = "a b c"}},
        {"?text=", Address{.text = ""}},
        {"?text", Address{.text = ""}},
        {"?w=250", Address{.pause = "250"}},
        {"?text=A&w=", Address{.text = "A", .pause = ""}},
        {"?text=A&w=-1&steps=72", Address{.text = "A", .pause = "-1", .steps = 72}},
        {"?text=A&steps=0", Address{.text = "A", .steps = 0}},
        {"?text=A&steps=-3", Address{.text = "A"}},
        {"?text=A&steps=7x", Address{.text = "A"}},
        {"?text=A&steps=1000000", Address{.text = "A", .steps = 1000000}},
        {"?text=A&steps=1000001", Address{.text = "A"}},
        {"?text=A&steps=", Address{.text = "A"}},
        {"?steps=x&steps=5&text=A", Address{.text = "A"}},
        {"?text=first&text=second", Address{.text = "first"}},
        {"?other=1&text=%41", Address{.text = "A"}},
        // A '%' that begins no byte is itself.
        {"?text=%ZZ%4%", Address{.text = "%ZZ%4%"}},
        {"?text=100%25", Address{.text = "100%"}},
        // Bytes that are no UTF-8 stay as they are.
        {"?text=%E3%81%82%E3%81", Address{.text = "\xE3\x81\x82\xE3\x81"}},
        {"?text=%82%A0", Address{.text = "\x82\xA0"}},
        {"?te%78t=%26%3D", Address{.text = "&="}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(web::parse_address(c.query), c.expected) << c.query;
    }
}

TEST(ParseAddress, RefusesAValueLongerThanAnArgument)
{
    // An argument of Linux takes 128 KiB with its ending zero byte; the
    // pause's argument begins with "/w".  Counted in bytes once decoded.
    const std::size_t text_bytes = web::MOST_ARGUMENT_BYTES - 1;
    const std::size_t pause_bytes = text_bytes - 2;
    const auto repeated = [](std::string_view piece, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i) {
            out += piece;
        }
        return out;
    };
    struct Case {
        std::string query;
        Address expected;
    };
    const Case cases[] = {
        {"?text=" + std::string(text_bytes, 'A'), Address{.text = std::string(text_bytes, 'A')}},
        {"?text=" + repeated("%41", text_bytes), Address{.text = std::string(text_bytes, 'A')}},
        {"?text=" + std::string(text_bytes + 1, 'A'), Address{.too_long = "text"}},
        {"?text=" + repeated("+", text_bytes + 1) + "&w=5", Address{.pause = "5", .too_long = "text"}},
        {"?text=A&w=" + std::string(pause_bytes, '9'), Address{.text = "A", .pause = std::string(pause_bytes, '9')}},
        {"?text=A&w=" + repeated("%39", pause_bytes + 1), Address{.text = "A", .too_long = "w"}},
        // The first of a name given twice counts, the one too long as well.
        {"?text=" + std::string(text_bytes + 1, 'A') + "&text=B", Address{.too_long = "text"}},
        {"?text=B&text=" + std::string(text_bytes + 1, 'A'), Address{.text = "B"}},
        // Nothing else has the bound.
        {"?other=" + std::string(text_bytes + 1, 'A') + "&text=C", Address{.text = "C"}},
    };
    for (const Case& c : cases) {
        const Address address = web::parse_address(c.query);
        EXPECT_EQ(address, c.expected) << c.query.substr(0, 40) << "... of " << c.query.size() << " characters";
    }
}

TEST(CommandLineWords, AreTheLinuxProgramsArgumentsInCp932)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(web::command_line_words(Address{}, web::cp932()), Words{"RAVIK.EXE"});
    EXPECT_EQ(web::command_line_words(Address{.pause = "250"}, web::cp932()), Words{"RAVIK.EXE"});
    EXPECT_EQ(web::command_line_words(Address{.text = "\u96FB\u5149"}, web::cp932()),
              (Words{"RAVIK.EXE", "\x93\x64\x8C\xF5"}));
    EXPECT_EQ(web::command_line_words(Address{.text = "", .pause = "0"}, web::cp932()),
              (Words{"RAVIK.EXE", "", "/w0"}));
    // As in a UTF-8 locale: a byte that is no UTF-8 passes, a character
    // without a CP932 form is 〓.
    EXPECT_EQ(web::command_line_words(Address{.text = "\x82\xA0\xF0\x9F\x98\x80", .pause = "\uFF15"}, web::cp932()),
              (Words{"RAVIK.EXE", "\x82\xA0\x81\xAC", "/w\x82\x54"}));
}

}  // namespace
