// SPDX-License-Identifier: MIT
#include "platform/linux/profile_text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "text/ascii_text.h"

namespace lintrel {
namespace {

bool IsLineEnding(char c) { return c == '\r' || c == '\n'; }

// A UTF-8 byte order mark that some editors put first is no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

size_t FirstLine(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// The name of a section line ("[General]", up to its last "]"), or none for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimProfileBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimProfileBlanks(line.substr(1, close - 1));
}

struct Entry {
  std::string_view key, value;
};

// The key and value of a key=value line, or none for a line without "=".
std::optional<Entry> KeyValue(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Entry{TrimProfileBlanks(line.substr(0, equals)),
               TrimProfileBlanks(line.substr(equals + 1))};
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

// Whether a written line reads back as the one key line it was written as. A name or value with
// a line ending in it, or a key line that reads as a section header, makes other lines.
bool ReadsAsOneKeyLine(std::string_view line) {
  return std::none_of(line.begin(), line.end(), IsLineEnding) && !SectionName(line);
}

void CheckSize(size_t size) {
  if (size > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("a profile text of more than 4 GiB");
  }
}

uint32_t Offset(size_t at) { return static_cast<uint32_t>(at); }

}  // namespace

ProfileText::ProfileText(std::string text) : text_(std::move(text)) { FindLines(); }

// Lines end in LF, CR LF or, as the Windows calls also take it, a lone CR. Keys before the first
// section belong to none and are not kept. The loop is written for files of millions of short
// lines: one look at each byte, and a line's kind told from its first byte that is not blank.
void ProfileText::FindLines() {
  CheckSize(text_.size());
  sections_.clear();
  keys_.clear();
  ending_ = "\n";
  bool endingFound = false;
  const char* const text = text_.data();
  const size_t size = text_.size();
  size_t begin = FirstLine(text_);
  while (begin < size) {
    size_t first = begin;
    while (first < size && IsProfileBlank(text[first])) ++first;
    size_t end = first;
    bool equals = false;
    while (end < size && !IsLineEnding(text[end])) {
      equals = equals || text[end] == '=';
      ++end;
    }
    const size_t next = PastLineEnding(end);
    if (!endingFound && next > end) {
      ending_.assign(text + end, next - end);
      endingFound = true;
    }
    const Span span{Offset(begin), Offset(end)};
    if (first < end && text[first] == '[' && SectionName(TextOf(span))) {
      sections_.push_back({span, Offset(keys_.size())});
    } else if (equals && !sections_.empty()) {
      keys_.push_back(span);
    }
    begin = next;
  }
}

std::string_view ProfileText::TextOf(Span span) const {
  return std::string_view(text_).substr(span.begin, span.end - span.begin);
}

size_t ProfileText::PastLineEnding(size_t end) const {
  if (end < text_.size() && text_[end] == '\r') ++end;
  if (end < text_.size() && text_[end] == '\n') ++end;
  return end;
}

uint32_t ProfileText::KeysEnd(size_t section) const {
  return section + 1 < sections_.size() ? sections_[section + 1].firstKey
                                        : Offset(keys_.size());
}

// As EqualsIgnoringCase(*SectionName(line), section), for files of millions of sections: the
// line is blanks, "[", blanks, the name, blanks and its last "]".
std::optional<size_t> ProfileText::FindSection(std::string_view section) const {
  // A section name in the file has no blanks around it: a name that has matches none.
  if (TrimProfileBlanks(section) != section) return std::nullopt;
  const char* const text = text_.data();
  for (size_t i = 0; i < sections_.size(); ++i) {
    size_t at = sections_[i].header.begin;
    const size_t end = sections_[i].header.end;
    while (IsProfileBlank(text[at])) ++at;
    ++at;  // the "["
    while (at < end && IsProfileBlank(text[at])) ++at;
    if (end - at <= section.size() ||
        !EqualsIgnoringCase(std::string_view(text + at, section.size()), section)) {
      continue;
    }
    at += section.size();
    while (at < end && IsProfileBlank(text[at])) ++at;
    if (at < end && text[at] == ']' &&
        std::string_view(text + at + 1, end - at - 1).find(']') == std::string_view::npos) {
      return i;
    }
  }
  return std::nullopt;
}

// As EqualsIgnoringCase(KeyValue(line)->key, key), for sections of millions of keys: the line is
// blanks, the key, blanks and "=".
std::optional<size_t> ProfileText::FindKey(size_t section, std::string_view key) const {
  // A key in the file has no blanks around it and no "=" in it: a name that has matches none.
  if (key.find('=') != std::string_view::npos || TrimProfileBlanks(key) != key) return std::nullopt;
  const char* const text = text_.data();
  for (size_t i = sections_[section].firstKey; i < KeysEnd(section); ++i) {
    size_t at = keys_[i].begin;
    const size_t end = keys_[i].end;
    while (at < end && IsProfileBlank(text[at])) ++at;
    if (end - at <= key.size() ||
        !EqualsIgnoringCase(std::string_view(text + at, key.size()), key)) {
      continue;
    }
    at += key.size();
    while (at < end && IsProfileBlank(text[at])) ++at;
    if (at < end && text[at] == '=') return i;
  }
  return std::nullopt;
}

std::optional<std::string_view> ProfileText::Value(std::string_view section,
                                                   std::string_view key) const {
  const auto found = FindSection(section);
  if (!found) return std::nullopt;
  const auto line = FindKey(*found, key);
  if (!line) return std::nullopt;
  return Unquoted(KeyValue(TextOf(keys_[*line]))->value);
}

// The places of the sections and keys from these on, after an edit before them.
void ProfileText::Move(size_t fromSection, size_t fromKey, int64_t by) {
  const auto move = [by](Span& span) {
    span.begin = static_cast<uint32_t>(span.begin + by);
    span.end = static_cast<uint32_t>(span.end + by);
  };
  for (size_t i = fromSection; i < sections_.size(); ++i) move(sections_[i].header);
  for (size_t i = fromKey; i < keys_.size(); ++i) move(keys_[i]);
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string entry = std::string(key) + "=" + std::string(value);
  CheckSize(text_.size() + section.size() + entry.size() + 8);
  // What is written is found again by its places, unless it makes lines of its own.
  const bool plain = ReadsAsOneKeyLine(entry) &&
                     std::none_of(section.begin(), section.end(), IsLineEnding);

  const auto found = FindSection(section);
  if (!found) {
    const bool lastLineUnended = text_.size() > FirstLine(text_) && !IsLineEnding(text_.back());
    if (lastLineUnended) text_ += ending_;
    const size_t header = text_.size();
    text_ += "[" + std::string(section) + "]";
    const size_t headerEnd = text_.size();
    text_ += ending_;
    const size_t line = text_.size();
    text_ += entry;
    const size_t lineEnd = text_.size();
    text_ += ending_;
    sections_.push_back({{Offset(header), Offset(headerEnd)}, Offset(keys_.size())});
    keys_.push_back({Offset(line), Offset(lineEnd)});
    if (!plain) FindLines();
    return;
  }

  // The key keeps the letters it has in the file, as the Windows call keeps them.
  if (const auto line = FindKey(*found, key)) {
    Span& span = keys_[*line];
    const std::string rewritten =
        std::string(KeyValue(TextOf(span))->key) + "=" + std::string(value);
    const int64_t growth = int64_t(rewritten.size()) - (span.end - span.begin);
    text_.replace(span.begin, span.end - span.begin, rewritten);
    span.end = Offset(span.begin + rewritten.size());
    Move(*found + 1, *line + 1, growth);
    if (!ReadsAsOneKeyLine(rewritten)) FindLines();
    return;
  }

  // After the section's last line that is not blank, so that a blank line that parts it from
  // the next section keeps doing so. Every key line is not blank: the new one follows them all.
  const Span header = sections_[*found].header;
  const size_t sectionEnd =
      *found + 1 < sections_.size() ? sections_[*found + 1].header.begin : text_.size();
  const size_t firstAfterHeader = PastLineEnding(header.end);
  size_t afterEnd = header.end;
  for (size_t at = sectionEnd; at > firstAfterHeader; --at) {
    const char c = text_[at - 1];
    if (IsProfileBlank(c) || IsLineEnding(c)) continue;
    afterEnd = at;
    while (afterEnd < text_.size() && !IsLineEnding(text_[afterEnd])) ++afterEnd;
    break;
  }
  // The new line ends as the one it follows. The file's first ending could be a lone CR, which
  // the LF of a blank line after it would join into one CR LF, losing that blank line.
  const size_t afterNext = PastLineEnding(afterEnd);
  const std::string afterEnding = text_.substr(afterEnd, afterNext - afterEnd);
  std::string added = afterEnding.empty() ? ending_ : "";  // the file's last line had no ending
  const size_t line = afterNext + added.size();
  added += entry;
  added += afterEnding.empty() ? ending_ : afterEnding;
  text_.insert(afterNext, added);
  const uint32_t keyIndex = KeysEnd(*found);
  Move(*found + 1, keyIndex, int64_t(added.size()));
  keys_.insert(keys_.begin() + keyIndex, {Offset(line), Offset(line + entry.size())});
  for (size_t i = *found + 1; i < sections_.size(); ++i) ++sections_[i].firstKey;
  if (!plain) FindLines();
}

}  // namespace lintrel
