// SPDX-License-Identifier: MIT
// FormatNumber on arbitrary patterns and values, checked against a model of the pattern: the text
// is the sign, the pattern's prefix, the digits and its suffix; the digits keep the pattern's
// places and grouping, and are the value's shortest decimal text rounded half away from zero at
// the pattern's last place (compared exactly, digit by digit).
//
// Input: the value as text (anything strtod reads: "1e300", "-0", "nan", "0x1p-1074"), a line
// feed, one byte choosing the locale's separators, then the pattern.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_check.h"
#include "text/number_format.h"

namespace {

struct Separators {
  const char* thousands;
  const char* decimal;
};

// The separators of a few real locales, the empty one and multi-byte ones included.
constexpr Separators kSeparators[] = {
    {",", "."}, {".", ","}, {"\xC2\xA0", ","}, {"'", "."}, {"", "."}, {"\xD9\xAC", "\xD9\xAB"},
};

bool IsDigitPlace(char c) { return c == '#' || c == '0'; }

// The pattern as the model reads it.
struct PatternModel {
  bool hasNumber = false;
  std::string_view prefix, suffix;
  size_t minIntegerDigits = 0;
  bool grouped = false;
  bool hasPoint = false;
  size_t places = 0;
  size_t minDecimalDigits = 0;
};

PatternModel ReadPattern(std::string_view pattern) {
  PatternModel model;
  size_t i = 0;
  while (i < pattern.size() && !IsDigitPlace(pattern[i]) && pattern[i] != '.') ++i;
  model.prefix = pattern.substr(0, i);
  if (i == pattern.size()) {
    model.prefix = pattern;
    return model;
  }
  model.hasNumber = true;
  const size_t start = i;
  size_t firstZero = std::string_view::npos;
  size_t integerPlaces = 0;
  for (; i < pattern.size(); ++i) {
    if (IsDigitPlace(pattern[i])) {
      if (pattern[i] == '0' && firstZero == std::string_view::npos) firstZero = integerPlaces;
      ++integerPlaces;
    } else if (pattern[i] == ',' && i > start && IsDigitPlace(pattern[i - 1]) &&
               i + 1 < pattern.size() && IsDigitPlace(pattern[i + 1])) {
      model.grouped = true;
    } else {
      break;
    }
  }
  if (firstZero != std::string_view::npos) model.minIntegerDigits = integerPlaces - firstZero;
  if (i < pattern.size() && pattern[i] == '.') {
    model.hasPoint = true;
    for (++i; i < pattern.size() && IsDigitPlace(pattern[i]); ++i) {
      ++model.places;
      if (pattern[i] == '0') model.minDecimalDigits = model.places;
    }
  }
  model.suffix = pattern.substr(i);
  return model;
}

bool AllDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The integer digits of `text`, grouped in threes from the right by `separator` when `grouped`;
// none when it is not so written.
std::optional<std::string> IntegerDigits(std::string_view text, bool grouped,
                                         std::string_view separator) {
  if (!grouped || separator.empty()) {
    if (!AllDigits(text)) return std::nullopt;
    return std::string(text);
  }
  std::string digits;
  for (bool first = true; !text.empty(); first = false) {
    const size_t next = text.find(separator);
    const std::string_view part = text.substr(0, next);
    if (!AllDigits(part) || part.empty() || part.size() > 3 || (!first && part.size() != 3)) {
      return std::nullopt;
    }
    digits += part;
    if (next == std::string_view::npos) break;
    text.remove_prefix(next + separator.size());
    if (text.empty()) return std::nullopt;
  }
  return digits;
}

struct ShownNumber {
  std::string integer;
  std::string fraction;
};

// The digits of a text that is the pattern's prefix, a number and its suffix; none for any other.
std::optional<ShownNumber> ReadShown(std::string_view text, const PatternModel& model,
                                     const Separators& separators) {
  if (!text.starts_with(model.prefix)) return std::nullopt;
  text.remove_prefix(model.prefix.size());
  if (!text.ends_with(model.suffix)) return std::nullopt;
  text.remove_suffix(model.suffix.size());
  std::string_view integerText = text, fraction;
  if (model.hasPoint) {
    const size_t point = text.rfind(separators.decimal);
    if (point == std::string_view::npos) return std::nullopt;
    integerText = text.substr(0, point);
    fraction = text.substr(point + std::string_view(separators.decimal).size());
  }
  auto integer = IntegerDigits(integerText, model.grouped, separators.thousands);
  if (!integer || !AllDigits(fraction)) return std::nullopt;
  return ShownNumber{std::move(*integer), std::string(fraction)};
}

bool ShowsNonZero(const ShownNumber& shown) {
  return shown.integer.find_first_not_of('0') != std::string::npos ||
         shown.fraction.find_first_not_of('0') != std::string::npos;
}

// A non-negative decimal number: digits / 10^scale.
struct Decimal {
  std::string digits;
  size_t scale = 0;
};

int Compare(Decimal a, Decimal b) {
  const size_t scale = std::max(a.scale, b.scale);
  a.digits.append(scale - a.scale, '0');
  b.digits.append(scale - b.scale, '0');
  a.digits.erase(0, std::min(a.digits.find_first_not_of('0'), a.digits.size()));
  b.digits.erase(0, std::min(b.digits.find_first_not_of('0'), b.digits.size()));
  if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size() ? -1 : 1;
  return a.digits.compare(b.digits);
}

// The shortest decimal text that reads back as `magnitude`, the text the pattern rounds.
Decimal ShortestDecimal(double magnitude) {
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed).ptr;
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  const size_t point = text.find('.');
  if (point == std::string_view::npos) return {std::string(text), 0};
  return {std::string(text.substr(0, point)) + std::string(text.substr(point + 1)),
          text.size() - point - 1};
}

// A digit string, not all zeros, less one.
std::string LessOne(std::string digits) {
  size_t k = digits.size() - 1;
  for (; digits[k] == '0'; --k) digits[k] = '9';
  --digits[k];
  return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string_view::npos || newline + 1 == input.size()) return 0;
  const std::string valueText(input.substr(0, newline));
  const Separators& separators =
      kSeparators[static_cast<uint8_t>(input[newline + 1]) % std::size(kSeparators)];
  const std::string_view pattern = input.substr(newline + 2);

  const double value = std::strtod(valueText.c_str(), nullptr);
  const std::string text =
      lintrel::FormatNumber(value, pattern, separators.thousands, separators.decimal);

  const PatternModel model = ReadPattern(pattern);
  if (!model.hasNumber) {
    FUZZ_CHECK(text == pattern);
    return 0;
  }

  // A minus sign comes before the prefix, which may hold one of its own.
  std::optional<ShownNumber> shown;
  bool negative = false;
  if (text.starts_with('-')) {
    shown = ReadShown(std::string_view(text).substr(1), model, separators);
    negative = shown && ShowsNonZero(*shown);
  }
  if (!negative) shown = ReadShown(text, model, separators);
  FUZZ_CHECK(shown);
  const std::string& integer = shown->integer;
  const std::string& fraction = shown->fraction;

  // Places: no leading zero beyond the pattern's "0"s, no trailing one beyond them either.
  FUZZ_CHECK(integer.size() >= model.minIntegerDigits);
  if (integer.size() > model.minIntegerDigits) FUZZ_CHECK(integer.front() != '0');
  FUZZ_CHECK(fraction.size() >= model.minDecimalDigits && fraction.size() <= model.places);
  if (fraction.size() > model.minDecimalDigits) FUZZ_CHECK(fraction.back() != '0');

  const double magnitude = std::isfinite(value) ? std::fabs(value) : 0.0;
  FUZZ_CHECK(negative == (std::isfinite(value) && value < 0 && ShowsNonZero(*shown)));

  // Rounded half away from zero as the value reads: shown - half a unit <= value < shown + half.
  std::string units = integer + fraction;
  units.append(model.places - fraction.size(), '0');
  const Decimal shortest = ShortestDecimal(magnitude);
  const Decimal upper{units + "5", model.places + 1};
  FUZZ_CHECK(Compare(shortest, upper) < 0);
  if (units.find_first_not_of('0') != std::string::npos) {
    const Decimal lower{LessOne(units) + "5", model.places + 1};
    FUZZ_CHECK(Compare(lower, shortest) <= 0);
  }
  return 0;
}
