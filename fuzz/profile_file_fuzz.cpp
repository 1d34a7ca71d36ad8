// SPDX-License-Identifier: MIT
// The editing of a profile's text (ProfileText) on arbitrary texts, with no file. A read never
// fails; a write of a key changes that key's line or adds its lines and leaves every other line,
// invalid ones included, byte for byte as it was; the key then reads back as written, and another
// key reads as before. The places an edit keeps are the ones a fresh reading of the new text
// finds, whatever was written: both read the same and take a further edit the same way. A batch
// of writes on one reading gives what one write per reading gives.
//
// Input: five lines (section, key, value, another section, another key), then the text.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/profile_text.h"
#include "text/ascii_text.h"

namespace {

using lintrel::EqualsIgnoringCase;
using lintrel::TrimProfileBlanks;

// A name or value the program can write and read back: one line, no NUL, no blanks around it.
bool IsPlainText(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
         TrimProfileBlanks(text) == text;
}

// A key whose line reads as a key line: no "=" in it, and not starting a section header.
bool IsPlainKey(std::string_view key) {
  return IsPlainText(key) && !key.empty() && key.find('=') == std::string_view::npos &&
         key.front() != '[';
}

// What a read gives for a written value: blanks around it dropped, then one pair of quotes.
std::string ReadBack(std::string_view value) {
  value = TrimProfileBlanks(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

struct Line {
  std::string_view text, ending;
  bool operator==(const Line&) const = default;
};

// Lines end in LF, CR LF or a lone CR. A UTF-8 byte order mark first is no part of a line: it
// counts as a line of its own without an ending.
std::vector<Line> Lines(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::vector<Line> lines;
  if (text.starts_with(kByteOrderMark)) {
    lines.push_back({text.substr(0, kByteOrderMark.size()), {}});
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    size_t next = end;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n') ++next;
    lines.push_back({text.substr(0, end), text.substr(end, next - end)});
    text.remove_prefix(next);
  }
  return lines;
}

// The key's line rewritten: the key as the file has it (without blanks around it), "=", value.
bool IsRewrittenKeyLine(const Line& before, const Line& after, std::string_view key,
                        std::string_view value) {
  const size_t equals = before.text.find('=');
  if (equals == std::string_view::npos || before.ending != after.ending) return false;
  const std::string_view fileKey = TrimProfileBlanks(before.text.substr(0, equals));
  return EqualsIgnoringCase(fileKey, key) &&
         after.text.size() == fileKey.size() + 1 + value.size() &&
         after.text.starts_with(fileKey) && after.text[fileKey.size()] == '=' &&
         after.text.ends_with(value);
}

// `after` is `before` with the `added` lines (each with a line ending) put in at one place,
// every other line as it was.
bool IsInsertion(const std::vector<Line>& before, const std::vector<Line>& after,
                 const std::vector<std::string>& added) {
  if (after.size() != before.size() + added.size()) return false;
  size_t prefix = 0;
  while (prefix < before.size() && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < before.size() &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  for (size_t at = before.size() - suffix; at <= prefix; ++at) {
    bool same = true;
    for (size_t k = 0; k < added.size() && same; ++k) {
      same = after[at + k].text == added[k] && !after[at + k].ending.empty();
    }
    if (same) return true;
  }
  return false;
}

// The file before and after a write of the key: one line rewritten, or the key's line (after
// the section's header when the section was missing) added.
void CheckOneKeyWritten(std::string_view beforeText, std::string_view afterText,
                        const std::string& section, const std::string& key,
                        const std::string& value) {
  const std::vector<Line> before = Lines(beforeText);
  const std::vector<Line> after = Lines(afterText);
  if (before.size() == after.size()) {
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      ++changed;
      FUZZ_CHECK(IsRewrittenKeyLine(before[i], after[i], key, value));
    }
    FUZZ_CHECK(changed <= 1);
    return;
  }
  // The file's last line, when it had no line ending, gets one if the new lines follow it.
  std::vector<Line> ended = before;
  if (!ended.empty() && ended.back().ending.empty() && after.size() > before.size()) {
    ended.back().ending = after[before.size() - 1].ending;
  }
  const std::vector<std::string> keyLine = {key + "=" + value};
  const std::vector<std::string> sectionAndKey = {"[" + section + "]", key + "=" + value};
  bool inserted = false;
  for (const auto& added : {keyLine, sectionAndKey}) {
    inserted = inserted || IsInsertion(before, after, added) || IsInsertion(ended, after, added);
  }
  FUZZ_CHECK(inserted);
}

std::optional<std::string> Read(const lintrel::ProfileText& text, const std::string& section,
                                const std::string& key) {
  const auto value = text.Value(section, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

// The value a read gives, line by line as the rules say it: the first section line whose name
// (between "[" and the last "]", blanks around it dropped) is the section, then the first line
// of that section whose key (before the first "=", blanks around it dropped) is the key.
std::optional<std::string> ModelRead(std::string_view text, std::string_view section,
                                     std::string_view key) {
  bool inSection = false;
  bool sectionSeen = false;
  // A byte order mark, a line of its own here, is neither a section nor a key.
  for (const Line& line : Lines(text)) {
    const std::string_view trimmed = TrimProfileBlanks(line.text);
    const size_t close = trimmed.rfind(']');
    if (trimmed.starts_with('[') && close != std::string_view::npos) {
      if (inSection) return std::nullopt;
      inSection = !sectionSeen &&
                  EqualsIgnoringCase(TrimProfileBlanks(trimmed.substr(1, close - 1)), section);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    const size_t equals = line.text.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    if (!EqualsIgnoringCase(TrimProfileBlanks(line.text.substr(0, equals)), key)) continue;
    std::string value(TrimProfileBlanks(line.text.substr(equals + 1)));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return std::nullopt;
}

// The places kept through the edits are those a fresh reading of the text finds.
void CheckPlacesKept(const lintrel::ProfileText& edited, const std::string fields[5]) {
  const lintrel::ProfileText fresh(edited.Text());
  for (const auto& [section, key] : {std::pair(fields[0], fields[1]),
                                     std::pair(fields[3], fields[4]),
                                     std::pair(fields[0], fields[4])}) {
    FUZZ_CHECK(Read(edited, section, key) == Read(fresh, section, key));
  }
  lintrel::ProfileText editedAgain = edited;
  lintrel::ProfileText freshAgain = fresh;
  editedAgain.Set(fields[3], fields[4], "x");
  freshAgain.Set(fields[3], fields[4], "x");
  FUZZ_CHECK(editedAgain.Text() == freshAgain.Text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string fields[5];
  for (std::string& field : fields) {
    const size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    field = input.substr(0, newline);
    input.remove_prefix(newline + 1);
  }
  const auto& [section, key, value, otherSection, otherKey] = fields;
  const std::string original(input);
  const lintrel::ProfileText read(original);
  const std::optional<std::string> otherBefore = Read(read, otherSection, otherKey);
  FUZZ_CHECK(Read(read, section, key) == ModelRead(original, section, key));
  FUZZ_CHECK(otherBefore == ModelRead(original, otherSection, otherKey));

  // Whatever is written, even names and values with line endings in them.
  lintrel::ProfileText edited = read;
  edited.Set(section, key, value);
  CheckPlacesKept(edited, fields);
  lintrel::ProfileText batch = read;
  batch.Set(section, key, value);
  batch.Set(otherSection, otherKey, "2");
  lintrel::ProfileText oneByOne(edited.Text());
  oneByOne.Set(otherSection, otherKey, "2");
  FUZZ_CHECK(batch.Text() == oneByOne.Text());
  CheckPlacesKept(batch, fields);

  if (!IsPlainText(section) || !IsPlainKey(key) || !IsPlainText(value)) return 0;
  CheckOneKeyWritten(original, edited.Text(), section, key, value);
  FUZZ_CHECK(Read(edited, section, key) == ReadBack(value));
  const bool otherIsSameKey =
      EqualsIgnoringCase(otherSection, section) && EqualsIgnoringCase(otherKey, key);
  if (!otherIsSameKey) FUZZ_CHECK(Read(edited, otherSection, otherKey) == otherBefore);
  return 0;
}
