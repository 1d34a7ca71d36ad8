// SPDX-License-Identifier: MIT
#include "stats/interface_choice.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "stats/wide_text.h"
#include "text/cut_at_null.h"

namespace lintrel {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The description as the window's list shows it, without the blanks that may pad it.
std::string Shown(const CInterface& record) {
  std::string text = CutAtNull(record.InterfaceDescription());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

InterfaceChoice ChoiceAt(const CInterfaces& reading, int position) {
  if (position == 0) return {};
  const auto record = reading.Item(position);
  return {position, record->InterfaceIndex(), CutAtNull(record->InterfaceName())};
}

// The reason when several interfaces answer to the text: descriptions may repeat, and so may
// names that differ only in bytes that are not UTF-8.
std::string Ambiguous(const std::vector<int>& positions, const char* what) {
  std::string list;
  for (const int at : positions) list += (list.empty() ? "" : ", ") + std::to_string(at);
  return std::to_string(positions.size()) + " interfaces have that " + what + " (positions " +
         list + "): name one by its position";
}

}  // namespace

std::variant<InterfaceChoice, std::string> ChooseInterface(const CInterfaces& reading,
                                                           std::string_view text) {
  if (AllDigits(text)) {
    int position = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
    if (error == std::errc() && position <= reading.Count()) return ChoiceAt(reading, position);
    return "no interface at that position (the reading has " + std::to_string(reading.Count()) +
           "; 0 is All Interfaces)";
  }
  if (text.empty()) return std::string("an empty name names no interface");

  // A name that is not UTF-8 reached the record with each malformed sequence replaced, so the
  // name's own bytes are compared the same way (and the name as JSON shows it matches too).
  const std::string asName = ValidUtf8(text);
  std::vector<int> named;
  std::vector<int> described;
  int position = 0;
  for (const auto& record : reading) {
    ++position;
    if (CutAtNull(record->InterfaceName()) == asName) named.push_back(position);
    if (Shown(*record) == text) described.push_back(position);
  }
  if (named.size() == 1) return ChoiceAt(reading, named.front());
  if (!named.empty()) return Ambiguous(named, "name");
  if (described.size() == 1) return ChoiceAt(reading, described.front());
  if (described.empty()) return std::string("no interface has that name or description");
  return Ambiguous(described, "description");
}

int PositionOfIndex(const CInterfaces& reading, int32_t index) {
  int position = 0;
  for (const auto& record : reading) {
    ++position;
    if (record->InterfaceIndex() == index) return position;
  }
  return 0;
}

}  // namespace lintrel
