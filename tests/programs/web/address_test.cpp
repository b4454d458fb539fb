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
