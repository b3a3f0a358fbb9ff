/*
 * Checks Atol against a table of texts and their 32-bit values. Leading C white space is skipped
 * and one optional sign is read. Digits are then taken up to the first other byte, and a text with
 * no digits gives 0. A byte above 127 or an embedded NUL ends the scan like any other non-digit.
 */
#include "window/analysis/atol.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace {

struct AtolCase {
    std::string_view text;
    int32_t value;
};

TEST(Atol, FollowsTheConversionRule)
{
    using namespace std::string_view_literals;
    // Values outside the int32 range wrap: 3000000000 − 4294967296 = −1294967296, and −2147483649
    // + 4294967296 = 2147483647.
    const AtolCase cases[] = {
        {" \t\n\v\f\r42", 42},
        {"    2", 2},
        {"10000", 10000},
        {"+7", 7},
        {"-5", -5},
        {"- 5", 0},             // no blank after the sign
        {"+-5", 0},             // one sign only
        {"1e5", 1},
        {"10 000", 10},
        {"42x", 42},
        {"", 0},
        {"abc", 0},
        {"   ", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"3000000000", -1294967296},
        {"2147483648", INT_MIN},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MAX},
        {"99999999999999999999", 1661992959},  // low 32 bits of 10^20 - 1
        {"\xA0" "42", 0},       // a byte above 127 is not white space
        {"\x85" "42", 0},
        {"4\0" "2"sv, 4},
    };
    for (const AtolCase& c : cases)
        EXPECT_EQ(Atol(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
