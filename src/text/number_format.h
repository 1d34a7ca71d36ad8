// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

namespace lintrel {

// Writes `value` with a number pattern of the classic Format kind:
//   "#"  a digit shown only when needed,
//   "0"  a digit always shown,
//   ","  between two integer digit characters: group the integer digits in thousands,
//   "."  the decimal point,
// and every other character copied as it stands (trailing blanks included). The number is the
// first run of these characters, starting at the first "#", "0" or "."; whatever follows that run
// is copied too, even when it holds more of them ("0 of 100" writes the "100" as text). A pattern
// with no "#", "0" or "." is copied as it stands and shows no number.
//
// Rounding is half away from zero, applied to the shortest decimal text that reads back as the
// same double: 2.5 with "0" is "3", and 1.005 with "0.00" is "1.01", as the value reads, although
// its binary form lies a little below the half.
// A negative value gets a leading minus sign before the whole text, but only when a digit other
// than 0 is shown: -0.001 with "0" is "0". A pattern without a "0" before the point writes no
// integer digit for a value below 1: 0 with "#,###" is the empty text. The point is written
// whenever the pattern has one, as the classic Format does ("#.##" of 5 is "5.").
// NaN and the infinities are written as 0.
//
// `thousands` and `decimal` are the locale's separators (UTF-8, any length).
std::string FormatNumber(double value, std::string_view pattern, const std::string& thousands,
                         const std::string& decimal);

}  // namespace lintrel
