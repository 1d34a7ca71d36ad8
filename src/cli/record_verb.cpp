// SPDX-License-Identifier: MIT
// lintrel-cli record: records usage into the database until it is told to end.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "cli/options.h"
#include "cli/verbs.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "stats/interfaces_report.h"
#include "usage/usage_recorder.h"

namespace lintrel::cli {
namespace {

volatile std::sig_atomic_t endAsked = 0;

extern "C" void AskToEnd(int) { endAsked = 1; }

void SayFailure(UsageRecorder& recorder) {
  if (const auto why = recorder.UnsaidFailure()) {
    std::fprintf(stderr, "lintrel-cli record: usage is not written: %s\n",
                 TerminalText(*why).c_str());
  }
}

// Sleeps to just past the next turn of a second, as watch does. A signal that comes meanwhile
// is seen when the sleep ends, within the second.
void SleepPastTheNextSecond() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  std::this_thread::sleep_for(floor<seconds>(now) + seconds(1) - now + milliseconds(2));
}

}  // namespace

int RunRecord(const std::vector<std::string>& args) {
  if (!ParseOptions("record", args, {})) return 2;

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  const std::unique_ptr<Clock> clock = MakeSystemClock();
  const std::unique_ptr<Process> process = MakeSystemProcess(0, nullptr);
  const std::unique_ptr<UsageStore> store =
      MakeSystemUsageStore(UsageStorePath(SettleAppPath(*process)));
  table->ReaderShowsDescriptions(false);
  CIpHelper helper(*table, *locale);
  UsageRecorder recorder(*store, *clock);
  std::signal(SIGTERM, AskToEnd);
  std::signal(SIGINT, AskToEnd);

  bool readingFailureSaid = false;
  const auto read = [&] {
    const std::shared_ptr<CInterfaces> reading = helper.Interfaces();
    if (helper.LastReadingFailed()) {
      // A second without a reading counts nothing; the next reading takes its bytes.
      if (!readingFailureSaid) ReportFailedReading("record", helper);
      readingFailureSaid = true;
    } else {
      recorder.Observe(*reading);
    }
  };
  while (endAsked == 0) {
    read();
    recorder.FlushIfDue();
    SayFailure(recorder);
    SleepPastTheNextSecond();
  }
  // The bytes since the last second's reading count too.
  read();
  const bool written = recorder.Flush();
  SayFailure(recorder);
  return written ? 0 : 1;
}

}  // namespace lintrel::cli
