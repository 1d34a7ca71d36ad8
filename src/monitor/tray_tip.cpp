// SPDX-License-Identifier: MIT
#include "monitor/tray_tip.h"

#include <array>

#include "look/product.h"
#include "text/number_format.h"

namespace lintrel {
namespace {

// "300 B", "1.2 KB", ... up to the 16 EB that 64 bits reach.
std::string Amount(uint64_t bytes, const std::string& decimal) {
  static constexpr std::array<const char*, 7> kUnits = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes);
  size_t unit = 0;
  while (value >= 1024 && unit + 1 < kUnits.size()) {
    value /= 1024;
    ++unit;
  }
  return FormatNumber(value, "0.0", "", decimal) + " " + kUnits[unit];
}

}  // namespace

std::string TrayTipText(const TrayTipFigures& figures, const std::string& decimal) {
  std::string text = std::string(kProductName) + "\nDown " + Amount(figures.download, decimal) +
                     "/s, up " + Amount(figures.upload, decimal) + "/s";
  if (figures.today) text += "\nToday " + Amount(*figures.today, decimal);
  return text;
}

}  // namespace lintrel
