// The /w option and its decimal conversion, and which argument is looked at.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/column_delay.h"
#include "app/delay_option.h"
#include "tests/support/sign_machine.h"

namespace {

struct OptionCase {
    const char* argument;
    std::uint32_t delay_us;
};

class DelayOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(DelayOption, SetsThePauseOrLeavesIt)
{
    column_delay = 20000;
    parse_delay_option(GetParam().argument);
    EXPECT_EQ(column_delay, GetParam().delay_us) << GetParam().argument;
}

INSTANTIATE_TEST_SUITE_P(Table, DelayOption,
                         ::testing::Values(OptionCase{"/W250", 250}, OptionCase{"/w250", 250}, OptionCase{"/w", 0},
                                           OptionCase{"/wfast", 0},
                                           // only ten digits are read
                                           OptionCase{"/w12345678901", 1234567890}, OptionCase{"/w4294967296", 0},
                                           OptionCase{"/w4294967295", 4294967295u}, OptionCase{"/w-1", 4294967295u},
                                           OptionCase{"/w+7", 7}, OptionCase{"/w \t 42x", 42},
                                           OptionCase{"/x10", 20000}, OptionCase{"w10", 20000},
                                           OptionCase{"-w10", 20000}, OptionCase{"", 20000}),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             std::string name = "case" + std::to_string(info.index) + "_";
                             for (const char* c = info.param.argument; *c; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(DecimalToU32, WrapsModulo2To32)
{
    EXPECT_EQ(decimal_to_u32("99999999999"), static_cast<std::uint32_t>(99999999999ull));
    EXPECT_EQ(decimal_to_u32("-4294967295"), 1u);
    EXPECT_EQ(decimal_to_u32("--5"), 0u);
}

TEST(CommandLine, OnlyTheSecondArgumentIsAnOption)
{
    using namespace std::chrono_literals;
    ravik_test::SignMachine third;
    third.type({0us, {'x'}});
    EXPECT_EQ(third.run({"\x82\xA0", "/x", "/w10"}), 0);
    EXPECT_EQ(third.clock().now(), 16 * 20000us);

    ravik_test::SignMachine first;  // an option written first is the text
    first.type({0us, {'x'}});
    EXPECT_EQ(first.run({"/w10", "\x82\xA0"}), 0);
    EXPECT_EQ(first.clock().now(), 16 * 20000us);
    EXPECT_EQ(first.font_requests(), (std::vector<std::uint16_t>{0x2F77, 0x3130}));
}

}  // namespace
