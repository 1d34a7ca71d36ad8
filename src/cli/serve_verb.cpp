// SPDX-License-Identifier: MIT
// lintrel-cli serve: the interface table's counters for Prometheus, at /metrics.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "cli/metrics_page.h"
#include "cli/options.h"
#include "cli/shared_reading.h"
#include "cli/verbs.h"
#include "lintrel_version.h"
#include "platform/http_server.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "usage/usage_recorder.h"

namespace lintrel::cli {
namespace {

// Only this machine can reach the default address; --listen gives another.
constexpr std::string_view kDefaultListen = "127.0.0.1:9469";

struct Endpoint {
  std::string address;
  uint16_t port = 0;
};

// ADDRESS:PORT, an IPv6 address in brackets ([::1]:9469). Whether the address is one is the
// server's to say.
std::optional<Endpoint> ParseEndpoint(std::string_view text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view address = text.substr(0, colon);
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
    address = address.substr(1, address.size() - 2);
  } else if (address.find(':') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int> port = WholeNumber(text.substr(colon + 1), 1);
  if (address.empty() || !port || *port > 65535) return std::nullopt;
  return Endpoint{std::string(address), static_cast<uint16_t>(*port)};
}

}  // namespace

int RunServe(const std::vector<std::string>& args) {
  const std::optional<GivenOptions> options = ParseOptions("serve", args, {{"--listen", true}});
  if (!options) return 2;
  const auto given = options->find("--listen");
  const std::string listen(given == options->end() ? kDefaultListen : given->second);
  const std::optional<Endpoint> endpoint = ParseEndpoint(listen);
  if (!endpoint) {
    return UsageError("serve", "--listen needs ADDRESS:PORT (127.0.0.1:9469, [::1]:9469), not '" +
                                   listen + "'");
  }

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);
  // The usage this user's recorders (the window, `record`) keep; none where nothing is recorded.
  const std::unique_ptr<Clock> clock = MakeSystemClock();
  const std::unique_ptr<Process> process = MakeSystemProcess(0, nullptr);
  const std::unique_ptr<UsageStore> store =
      MakeSystemUsageStore(UsageStorePath(SettleAppPath(*process)));
  SharedReading shared(helper, [&clock, &store]() -> std::vector<InterfaceUsage> {
    const int32_t today = LocalDayNow(*clock);
    const std::optional<std::vector<UsageTotal>> days = store->Days(SummaryFirstDay(today));
    return days ? UsageOfEachInterface(*days, today) : std::vector<InterfaceUsage>{};
  });

  const std::unique_ptr<HttpServer> server = MakeHttpServer();
  std::string error;
  if (!server->Listen(endpoint->address, endpoint->port, error)) {
    std::fprintf(stderr, "lintrel-cli serve: cannot listen at %s: %s\n", listen.c_str(),
                 error.c_str());
    return 1;
  }
  if (!WriteOut("Serving the metrics at http://" + listen + "/metrics\n")) return 1;
  const bool served = server->Serve([&shared](const HttpRequest& request) {
    const Reading reading =
        AsksForMetrics(request) ? shared.At(std::chrono::steady_clock::now()) : Reading{};
    return AnswerRequest(request, reading, LINTREL_VERSION_TEXT);
  });
  if (!served) {
    std::fprintf(stderr, "lintrel-cli serve: the listening socket at %s failed\n",
                 listen.c_str());
  }
  return 1;
}

}  // namespace lintrel::cli
