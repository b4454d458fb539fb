// Names in messages quoted as coreutils 9.1 quotes them: each expected form
// is what ls --quoting-style=shell-escape prints for a file of that name.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "output/shell_quoted.h"

namespace {

using output::shell_quoted;

// The locale of LC_CTYPE while this lives.
class CharacterLocale {
public:
    explicit CharacterLocale(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr))
    {
        EXPECT_NE(std::setlocale(LC_CTYPE, name), nullptr) << name;
    }
    ~CharacterLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
    CharacterLocale(const CharacterLocale&) = delete;
    CharacterLocale& operator=(const CharacterLocale&) = delete;

private:
    std::string before_;
};

TEST(ShellQuoted, NamesAreShownAsCoreutilsShowsThem)
{
    const CharacterLocale utf8("C.UTF-8");
    struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        // A shell reads these as they are.
        {"sign.png", "sign.png"},
        {"out/電光.gif", "out/電光.gif"},
        {"%+,-.:@]_x", "%+,-.:@]_x"},
        {"a~#{}", "a~#{}"},
        {"a\u3000b", "a\u3000b"},
        // Special to a shell.
        {"", "''"},
        {"a b.png", "'a b.png'"},
        {"~x", "'~x'"},
        {"#x", "'#x'"},
        {"{", "'{'"},
        {"a=b", "'a=b'"},
        {"ab?", "'ab?'"},
        {"a\\b", "'a\\b'"},
        {"a\"b", "'a\"b'"},
        // An apostrophe, in double quotes unless something else needs more.
        {"it's.png", "\"it's.png\""},
        {"#'", "\"#'\""},
        {"'", "\"'\""},
        {"'#x", "''\\''#x'"},
        {"it's$x", "'it'\\''s$x'"},
        {"a'\"b", "'a'\\''\"b'"},
        // What a terminal cannot show.
        {"no\ndir/x.png", "'no'$'\\n''dir/x.png'"},
        {"a\x1b[31mred", "'a'$'\\033''[31mred'"},
        {"tab\t", "'tab'$'\\t'"},
        {"\x7f", "''$'\\177'"},
        {"\a\b\f\r\v", "''$'\\a\\b\\f\\r\\v'"},
        {"it's\nx", "'it'\\''s'$'\\n''x'"},
        {"\n'", "''$'\\n'\\'''"},
        {"'\n", "''\\'''$'\\n'"},
        // Bytes that are no character, or no printable one, in UTF-8.
        {"\xff.png", "''$'\\377''.png'"},
        {"a\xe9", "'a'$'\\351'"},
        {"\xe9\x9bx", "''$'\\351\\233''x'"},
        {"a\xc2\x80"
         "b",
         "'a'$'\\302\\200''b'"},
        {"\xef\xbf\xbe", "''$'\\357\\277\\276'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output::shell_quoted(c.name), c.shown) << testing::PrintToString(c.name);
    }
}

TEST(ShellQuoted, InTheCLocaleEveryByteAboveAsciiIsShownInOctal)
{
    const CharacterLocale c("C");
    EXPECT_EQ(output::shell_quoted("電光.png"), "''$'\\351\\233\\273\\345\\205\\211''.png'");
    EXPECT_EQ(output::shell_quoted("sign.png"), "sign.png");
}

}  // namespace
