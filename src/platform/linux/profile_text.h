// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintrel {

// The text of one profile (INI) file, read and edited by the rules the Windows profile calls
// follow: names match ignoring case, blanks around keys and values do not count, one pair of
// enclosing quotes is dropped, lines may end in LF, CR LF or CR. An edit changes the one line it
// must (or adds it) and leaves every other byte as it was. No file is touched here.
//
// The text is read once: what is kept beside it is where each section header and each key line
// lies (8 or 12 bytes a line of at least 2 or 3 bytes, so at most four times the text, and nothing
// for blank lines and comments), and an edit moves those places rather than reading the text
// again, so a file of millions of lines costs one pass per load and per save.
class ProfileText {
 public:
  // The text is at most 4 GiB (the places are 32-bit); a settings file is at most 64 MiB.
  explicit ProfileText(std::string text);

  // The value of the key in the first section of that name, or none.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  // Sets the key to the value: its line rewritten (the key keeping its letters), else a line
  // added at the end of the section, else the section added at the end of the text.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  const std::string& Text() const { return text_; }

 private:
  // One line's text, without its line ending.
  struct Span {
    uint32_t begin;
    uint32_t end;
  };
  struct Section {
    Span header;
    uint32_t firstKey;  // its key lines are keys_[firstKey] up to the next section's firstKey
  };

  void FindLines();
  std::string_view TextOf(Span span) const;
  std::optional<size_t> FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(size_t section, std::string_view key) const;
  uint32_t KeysEnd(size_t section) const;
  size_t PastLineEnding(size_t end) const;
  void Move(size_t fromSection, size_t fromKey, int64_t by);

  std::string text_;
  std::string ending_;  // what new lines end with: the text's first line ending, else LF
  std::vector<Section> sections_;
  std::vector<Span> keys_;  // the key lines of every section, in the text's order
};

}  // namespace lintrel
