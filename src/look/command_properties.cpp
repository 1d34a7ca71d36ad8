// SPDX-License-Identifier: MIT
#include "look/command_properties.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "text/ascii_text.h"

namespace lintrel {

PropertyTable::PropertyTable(std::map<std::string, PropertyValue> values, FontChoice ambientFont)
    : values(std::move(values)), ambientFont_(std::move(ambientFont)) {}

PropertyValue PropertyTable::ReadProperty(const std::string& name,
                                          const PropertyValue& defaultValue) {
  const auto found = values.find(name);
  return found == values.end() ? defaultValue : found->second;
}

// Kept also when it equals its default: the table is small, and a test sees every write.
void PropertyTable::WriteProperty(const std::string& name, const PropertyValue& value,
                                  const PropertyValue& /*defaultValue*/) {
  values[name] = value;
}

void PropertyTable::PropertyChanged(const std::string& name) { changed.push_back(name); }

std::optional<int64_t> NumberFromText(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  int base = 10;
  if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
    if (text.size() > 10 || text[2] == '-' || text[2] == '+') return std::nullopt;
    first += 2;
    base = 16;
  } else if (first != last && *first == '+') {
    ++first;
  }
  int64_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number, base);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return number;
}

namespace {

std::optional<int64_t> AsNumber(const PropertyValue& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return *number;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? -1 : 0;
  if (const auto* text = std::get_if<std::string>(&value)) return NumberFromText(*text);
  return std::nullopt;
}

template <typename Number>
std::optional<Number> InRange(std::optional<int64_t> number) {
  if (!number || *number < std::numeric_limits<Number>::min() ||
      *number > std::numeric_limits<Number>::max())
    return std::nullopt;
  return static_cast<Number>(*number);
}

}  // namespace

std::optional<bool> AsBoolean(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (EqualsIgnoringCase(*text, "true")) return true;
    if (EqualsIgnoringCase(*text, "false")) return false;
  }
  const std::optional<int64_t> number = AsNumber(value);
  if (!number) return std::nullopt;
  return *number != 0;
}

std::optional<uint8_t> AsByte(const PropertyValue& value) {
  return InRange<uint8_t>(AsNumber(value));
}

std::optional<int16_t> AsInteger(const PropertyValue& value) {
  return InRange<int16_t>(AsNumber(value));
}

std::optional<int32_t> AsLong(const PropertyValue& value) {
  return InRange<int32_t>(AsNumber(value));
}

std::optional<std::string> AsText(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  return std::nullopt;
}

std::optional<FontChoice> AsFont(const PropertyValue& value) {
  if (const auto* font = std::get_if<FontChoice>(&value)) return *font;
  return std::nullopt;
}

}  // namespace lintrel
