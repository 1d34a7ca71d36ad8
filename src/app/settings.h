// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "monitor/monitor_settings.h"
#include "platform/locale.h"
#include "platform/profile.h"

namespace lintrel {

inline constexpr const char* kSettingsSection = "General";

// The monitor window's remembered place, interface choice and translucency, in its settings file.
class Settings : public MonitorSettingsStore {
 public:
  Settings(ProfileFiles& profiles, Locale& locale, std::string fileName);

  // The stored text (at most 144 characters, trailing blanks removed), or the empty text.
  std::string ReadIniValue(const std::string& section, const std::string& key);
  // A write that fails keeps nothing, and says why on standard error, the first time only, where
  // the profile service tells why (the Windows one does not: there nothing is shown).
  void WriteIniValue(const std::string& section, const std::string& key, const std::string& value);

  // Reads the four keys into the saved values, the place keeping the whole window on a monitor,
  // and gives them with the translucency read.
  MonitorSettings LoadSettings(const ScreenFit& fit) override;
  // As WriteIniValue, all four keys at once.
  void SaveSettings(const MonitorSettings& values) override;

  const std::string& FileName() const { return fileName_; }

  int32_t SavedTop = 0;
  int32_t SavedLeft = 0;
  int16_t SavedConnectionIndex = 0;

 private:
  void ReportFailedWrite();
  void FitOnMonitors(const ScreenFit& fit);

  ProfileFiles& profiles_;
  Locale& locale_;
  std::string fileName_;
  bool failureReported_ = false;
};

// A decimal number text (the locale's decimal separator) as a 32-bit integer, a fraction
// rounded to the nearest whole number and a half to the even one; 0 when it is no such number.
int32_t ToLong(std::string_view value, const std::string& decimalSeparator);
// The words True and False in any letter case, or a number (non-zero is true); else false.
bool ToBoolean(std::string_view value, const std::string& decimalSeparator);

}  // namespace lintrel
