// SPDX-License-Identifier: MIT
#include "text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lintrel {
namespace {

struct NumberPattern {
  bool hasNumber = false;
  std::string_view prefix, suffix;
  size_t minIntegerDigits = 0;  // the digit characters from the first "0" before the point on
  bool grouped = false;
  bool hasPoint = false;
  size_t decimalPlaces = 0;     // every digit character after the point
  size_t minDecimalDigits = 0;  // up to the last "0" after the point
};

bool IsDigitPlace(char c) { return c == '#' || c == '0'; }

NumberPattern ParsePattern(std::string_view pattern) {
  NumberPattern parsed;
  const size_t start = pattern.find_first_of("#0.");
  if (start == std::string_view::npos) {
    parsed.prefix = pattern;
    return parsed;
  }
  parsed.hasNumber = true;
  parsed.prefix = pattern.substr(0, start);
  size_t i = start;
  bool zeroSeen = false;
  for (; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (IsDigitPlace(c)) {
      zeroSeen = zeroSeen || c == '0';
      if (zeroSeen) ++parsed.minIntegerDigits;
    } else if (c == ',' && i > start && IsDigitPlace(pattern[i - 1]) && i + 1 < pattern.size() &&
               IsDigitPlace(pattern[i + 1])) {
      parsed.grouped = true;
    } else {
      break;
    }
  }
  if (i < pattern.size() && pattern[i] == '.') {
    parsed.hasPoint = true;
    for (++i; i < pattern.size() && IsDigitPlace(pattern[i]); ++i) {
      ++parsed.decimalPlaces;
      if (pattern[i] == '0') parsed.minDecimalDigits = parsed.decimalPlaces;
    }
  }
  parsed.suffix = pattern.substr(i);
  return parsed;
}

struct RoundedDigits {
  std::string integer;   // no leading zeros: empty for a magnitude below 1
  std::string fraction;  // exactly the requested number of digits
};

// Rounds the shortest decimal text of `magnitude` (>= 0, finite) to `places` decimals, half away
// from zero. Working on that text rather than on the binary value means a value rounds as it
// reads: 1.005 is a half, although the nearest double lies just below it.
RoundedDigits RoundDecimalText(double magnitude, size_t places) {
  // Large enough for the fixed notation of every finite double, the smallest subnormal included.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t point = text.find('.');
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

  std::string digits(text.substr(0, point));
  const size_t kept = std::min(places, fraction.size());
  digits += fraction.substr(0, kept);
  digits.append(places - kept, '0');
  if (fraction.size() > places && fraction[places] >= '5') {
    size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[k - 1];
    }
  }

  RoundedDigits rounded{digits.substr(0, digits.size() - places),
                        digits.substr(digits.size() - places)};
  rounded.integer.erase(0, rounded.integer.find_first_not_of('0'));
  return rounded;
}

std::string GroupThousands(const std::string& digits, const std::string& separator) {
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern, const std::string& thousands,
                         const std::string& decimal) {
  const NumberPattern parsed = ParsePattern(pattern);
  if (!parsed.hasNumber) return std::string(pattern);
  if (!std::isfinite(value)) value = 0;

  RoundedDigits rounded = RoundDecimalText(std::fabs(value), parsed.decimalPlaces);
  const bool showsNonZero =
      !rounded.integer.empty() || rounded.fraction.find_first_not_of('0') != std::string::npos;

  std::string integer = std::move(rounded.integer);
  if (integer.size() < parsed.minIntegerDigits) {
    integer.insert(0, parsed.minIntegerDigits - integer.size(), '0');
  }
  std::string fraction = std::move(rounded.fraction);
  const size_t lastNonZero = fraction.find_last_not_of('0');
  const size_t significant = lastNonZero == std::string::npos ? 0 : lastNonZero + 1;
  fraction.resize(std::max(significant, parsed.minDecimalDigits));

  std::string text;
  if (value < 0 && showsNonZero) text += '-';
  text += parsed.prefix;
  text += parsed.grouped ? GroupThousands(integer, thousands) : integer;
  if (parsed.hasPoint) {
    text += decimal;
    text += fraction;
  }
  text += parsed.suffix;
  return text;
}

}  // namespace lintrel
