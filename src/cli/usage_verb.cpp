// SPDX-License-Identifier: MIT
// lintrel-cli usage: the bytes recorded per hour, day or month, from the usage database.
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/startup.h"
#include "cli/options.h"
#include "cli/verbs.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "stats/interface_choice.h"
#include "stats/interfaces_report.h"
#include "usage/usage_entry.h"
#include "usage/usage_recorder.h"
#include "usage/usage_report.h"

namespace lintrel::cli {
namespace {

// How far back the hours and the days go; the months, as far as the days do.
constexpr int64_t kHoursShown = 24;
constexpr int64_t kDaysShown = 30;

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The entry --interface names: a position or a name in the reading, as the other verbs take
// it, else the name of an interface the database has met (one that is gone now). "All
// Interfaces" leaves out the loopback, as the window's list does.
std::optional<UsageEntry> Choose(const CInterfaces& reading, const std::string& text,
                                 const std::vector<UsageTotal>& totals) {
  auto choice = ChooseInterface(reading, text);
  if (const auto* chosen = std::get_if<InterfaceChoice>(&choice)) {
    return UsageEntryOf(reading, chosen->position);
  }
  if (!AllDigits(text)) {
    for (const UsageTotal& total : totals) {
      if (total.link.name == text) {
        return UsageEntry{text, [text](const UsageInterface& link) { return link.name == text; }};
      }
    }
  }
  UsageError("usage", "--interface " + text + ": " + std::get<std::string>(choice));
  return std::nullopt;
}

}  // namespace

int RunUsage(const std::vector<std::string>& args) {
  const std::optional<GivenOptions> options =
      ParseOptions("usage", args,
                   {{"--interface", true}, {"--hours"}, {"--days"}, {"--months"}, {"--json"}});
  if (!options) return 2;
  const int periodOptions = static_cast<int>(options->count("--hours") +
                                             options->count("--days") + options->count("--months"));
  if (periodOptions > 1) return UsageError("usage", "one of --hours, --days and --months at most");
  const UsagePeriods periods = options->contains("--hours")    ? UsagePeriods::kHours
                               : options->contains("--months") ? UsagePeriods::kMonths
                                                               : UsagePeriods::kDays;
  const auto named = options->find("--interface");

  const std::unique_ptr<Clock> clock = MakeSystemClock();
  const std::unique_ptr<Process> process = MakeSystemProcess(0, nullptr);
  const std::unique_ptr<UsageStore> store =
      MakeSystemUsageStore(UsageStorePath(SettleAppPath(*process)));
  const int64_t now = clock->UnixSeconds();
  const int64_t today = LocalDayNow(*clock);
  const std::optional<std::vector<UsageTotal>> totals =
      periods == UsagePeriods::kHours
          ? store->Hours(now / 3600 - (kHoursShown - 1))
          : store->Days(periods == UsagePeriods::kDays
                            ? static_cast<int32_t>(today - (kDaysShown - 1))
                            : std::numeric_limits<int32_t>::min());
  if (!totals) {
    std::fprintf(stderr, "lintrel-cli usage: %s\n", TerminalText(store->LastError()).c_str());
    return 1;
  }

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);
  const std::shared_ptr<CInterfaces> reading = helper.Interfaces();
  if (helper.LastReadingFailed()) {
    ReportFailedReading("usage", helper);
    return 1;
  }
  const std::optional<UsageEntry> chosen =
      Choose(*reading, named == options->end() ? "0" : named->second, *totals);
  if (!chosen) return 2;

  const std::vector<UsageRow> rows =
      UsageRows(*totals, periods, chosen->takes,
                [&clock](int64_t unixSeconds) { return clock->LocalSecondsAt(unixSeconds); });
  const bool json = options->contains("--json");
  return WriteOut(json ? UsageJson(chosen->title, periods, rows)
                       : UsageTable(chosen->title, periods, rows))
             ? 0
             : 1;
}

}  // namespace lintrel::cli
