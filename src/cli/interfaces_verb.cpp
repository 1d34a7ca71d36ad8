// lintrel-cli interfaces: one reading of the interface table, as a table or as JSON.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/verbs.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "stats/interfaces_report.h"

namespace lintrel::cli {

int RunInterfaces(const std::vector<std::string>& args) {
  bool json = false;
  for (const std::string& option : args) {
    if (option != "--json") {
      std::fprintf(stderr, "lintrel-cli interfaces: unknown option '%s'\n", option.c_str());
      return 2;
    }
    json = true;
  }

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);
  const std::shared_ptr<CInterfaces> reading = helper.Interfaces();
  // Every system lists at least its loopback interface: an empty reading is a table that could
  // not be read.
  if (reading->Count() == 0) {
    std::fprintf(stderr, "lintrel-cli interfaces: the interface table could not be read\n");
    return 1;
  }
  const std::string text = json ? InterfacesJson(*reading) : InterfacesTable(*reading);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return 1;
  }
  return 0;
}

}  // namespace lintrel::cli
