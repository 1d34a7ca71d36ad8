// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lintrel {

// What the tray icon's tip tells of the entry chosen in the list.
struct TrayTipFigures {
  uint64_t download = 0, upload = 0;  // bytes a second, as the window's Down and Up figures
  std::optional<uint64_t> today;      // received and sent today; none where usage cannot say
  friend bool operator==(const TrayTipFigures&, const TrayTipFigures&) = default;
};

// The product's name, then "Down 1.2 KB/s, up 300 B/s" and "Today 45.6 MB" on lines of their
// own: each amount in the largest of B, KB, MB, ... (1,024 apart) below which it stays, bytes
// whole and the rest with one decimal, in the locale's decimal sign. With a decimal sign of one
// byte the text stays within 61 bytes, so the record's 63 hold it whole.
std::string TrayTipText(const TrayTipFigures& figures, const std::string& decimal);

}  // namespace lintrel
