// Conversion of a control's text to a number, the one rule that every number
// of the window and of the settings file goes through.
#pragma once

#include <cstdint>
#include <string_view>

// Leading white space (blank, tab, line feed, vertical tab, form feed,
// carriage return; never a byte of 128 or above), at most one sign, then
// decimal digits up to the first other character. The value wraps modulo 2^32
// as it grows; no digit gives 0. "    2" is 2, "1e5" is 1, "10 000" is 10.
int32_t Atol(std::string_view text);
