// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "monitor/monitor_place.h"
#include "text/ascii_text.h"
#include "text/cut_at_null.h"

namespace lintrel {
namespace {

// Room for 144 characters of a value and the NUL the read puts after them.
constexpr uint32_t kValueBufferSize = 145;

const char* const kTopKey = "BWTop";
const char* const kLeftKey = "BWLeft";
const char* const kConnectionIndexKey = "ConnectionIndex";
const char* const kTransparentKey = "Transparent";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as its parts, so that rounding and the range check work on the exact digits
// and never on a binary fraction.
struct DecimalText {
  bool negative = false;
  std::string_view whole;     // digits before the separator, may be empty
  std::string_view fraction;  // digits after it, may be empty
};

// Blanks around and one leading sign are allowed, as in a typed number; at least one digit.
std::optional<DecimalText> ParseDecimal(std::string_view value, const std::string& separator) {
  std::string_view text = TrimBlanks(value);
  DecimalText number;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    number.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  size_t wholeEnd = 0;
  while (wholeEnd < text.size() && IsDigit(text[wholeEnd])) ++wholeEnd;
  number.whole = text.substr(0, wholeEnd);
  text.remove_prefix(wholeEnd);
  if (!separator.empty() && text.starts_with(separator)) {
    text.remove_prefix(separator.size());
    size_t fractionEnd = 0;
    while (fractionEnd < text.size() && IsDigit(text[fractionEnd])) ++fractionEnd;
    number.fraction = text.substr(0, fractionEnd);
    text.remove_prefix(fractionEnd);
  }
  if (!text.empty() || (number.whole.empty() && number.fraction.empty())) return std::nullopt;
  return number;
}

bool IsZero(const DecimalText& number) {
  return number.whole.find_first_not_of('0') == std::string_view::npos &&
         number.fraction.find_first_not_of('0') == std::string_view::npos;
}

// Whether the fraction rounds the whole part up: above a half, or exactly a half on an odd number.
bool RoundsUp(std::string_view fraction, bool wholeIsOdd) {
  if (fraction.empty() || fraction.front() < '5') return false;
  if (fraction.front() > '5') return true;
  const bool exactlyHalf = fraction.find_first_not_of('0', 1) == std::string_view::npos;
  return !exactlyHalf || wholeIsOdd;
}

// What a read copied, as ReadIniValue gives it: up to a NUL, without trailing blanks.
std::string StoredText(std::string_view copied) {
  std::string value = CutAtNull(copied);
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

}  // namespace

int32_t ToLong(std::string_view value, const std::string& decimalSeparator) {
  const std::optional<DecimalText> number = ParseDecimal(value, decimalSeparator);
  if (!number) return 0;
  // One past the most negative value is the largest magnitude that still fits.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (char digit : number->whole) {
    magnitude = magnitude * 10 + (digit - '0');
    if (magnitude > kLimit) return 0;
  }
  if (RoundsUp(number->fraction, magnitude % 2 == 1)) ++magnitude;
  if (magnitude > kLimit || (magnitude == kLimit && !number->negative)) return 0;
  return static_cast<int32_t>(number->negative ? -magnitude : magnitude);
}

bool ToBoolean(std::string_view value, const std::string& decimalSeparator) {
  const std::string_view word = TrimBlanks(value);
  if (EqualsIgnoringCase(word, "True")) return true;
  if (EqualsIgnoringCase(word, "False")) return false;
  const std::optional<DecimalText> number = ParseDecimal(word, decimalSeparator);
  return number && !IsZero(*number);
}

Settings::Settings(ProfileFiles& profiles, Locale& locale, std::string fileName)
    : profiles_(profiles), locale_(locale), fileName_(std::move(fileName)) {}

std::string Settings::ReadIniValue(const std::string& section, const std::string& key) {
  std::string buffer(kValueBufferSize, ' ');
  profiles_.GetString(section, key, "", buffer.data(), kValueBufferSize, fileName_);
  return StoredText(buffer);
}

void Settings::WriteIniValue(const std::string& section, const std::string& key,
                             const std::string& value) {
  if (!profiles_.WriteString(section, key, value, fileName_)) ReportFailedWrite();
}

// Once is enough: the window saves at every change of place and entry, and would repeat it.
void Settings::ReportFailedWrite() {
  if (failureReported_) return;
  const std::string why = profiles_.LastWriteError();
  if (why.empty()) return;
  std::fprintf(stderr, "lintrel: the settings could not be saved: %s\n", why.c_str());
  failureReported_ = true;
}

// The whole window on the monitor it was saved on, or on the nearest one where that monitor is
// gone. The top and left edges come in first, so a window larger than its monitor may still
// stand at a place left of or above it.
void Settings::FitOnMonitors(const ScreenFit& fit) {
  const WindowPlace place =
      PlaceOnMonitors({SavedLeft, SavedTop}, fit.windowWidth, fit.windowHeight, fit.monitors);
  SavedLeft = place.left;
  SavedTop = place.top;
}

MonitorSettings Settings::LoadSettings(const ScreenFit& fit) {
  const std::string separator = locale_.DecimalSeparator();
  // One batch, so that a service that reads the whole file reads it once for the four keys.
  const std::vector<std::string> read = profiles_.GetStrings(
      kSettingsSection, {kTopKey, kLeftKey, kConnectionIndexKey, kTransparentKey},
      kValueBufferSize, fileName_);
  SavedTop = ToLong(StoredText(read[0]), separator);
  SavedLeft = ToLong(StoredText(read[1]), separator);

  FitOnMonitors(fit);

  const int32_t index = ToLong(StoredText(read[2]), separator);
  using Index = std::numeric_limits<int16_t>;
  if (index >= Index::min() && index <= Index::max()) {
    SavedConnectionIndex = static_cast<int16_t>(index);
  }

  const bool transparent = ToBoolean(StoredText(read[3]), separator);
  return {SavedTop, SavedLeft, SavedConnectionIndex, transparent};
}

void Settings::SaveSettings(const MonitorSettings& values) {
  // One batch, so that a service that rewrites the file can bring the four values to the disk
  // together: a save interrupted half-way never leaves a place that is half new.
  const std::vector<ProfileEntry> entries = {
      {kTopKey, std::to_string(values.top)},
      {kLeftKey, std::to_string(values.left)},
      {kConnectionIndexKey, std::to_string(values.connectionIndex)},
      {kTransparentKey, values.transparent ? "True" : "False"},
  };
  if (!profiles_.WriteStrings(kSettingsSection, entries, fileName_)) ReportFailedWrite();
}

}  // namespace lintrel
