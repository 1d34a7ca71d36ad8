// SPDX-License-Identifier: MIT
// lintrel-cli interfaces: one reading of the interface table, as a table or as JSON.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/verbs.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "stats/interfaces_report.h"

namespace lintrel::cli {

int RunInterfaces(const std::vector<std::string>& args) {
  const std::optional<GivenOptions> options = ParseOptions("interfaces", args, {{"--json"}});
  if (!options) return 2;

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);
  const std::shared_ptr<CInterfaces> reading = helper.Interfaces();
  if (helper.LastReadingFailed()) {
    ReportFailedReading("interfaces", helper);
    return 1;
  }
  // Every system lists at least its loopback interface: an empty table is no true reading.
  if (reading->Count() == 0) {
    std::fprintf(stderr, "lintrel-cli interfaces: the interface table lists no interface\n");
    return 1;
  }
  const bool json = options->contains("--json");
  return WriteOut(json ? InterfacesJson(*reading) : InterfacesTable(*reading)) ? 0 : 1;
}

}  // namespace lintrel::cli
