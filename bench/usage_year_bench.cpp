// SPDX-License-Identifier: MIT
// A year of usage for 20 interfaces in a SQLite file, recorded an hour at a time up to now (the
// hours older than 90 days pruned as they go): the file's size, and what reading it and adding
// a minute to it cost. Argument: a folder to make the file in and leave it, as
// FOLDER/lintrel/usage.sqlite, where XDG_DATA_HOME=FOLDER shows it to lintrel-cli usage (by
// default the file is made in the system's temporary folder and removed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"
#include "usage/frmUsage.h"
#include "platform/system.h"
#include "usage/usage_accounting.h"

namespace lintrel {
namespace {

namespace fs = std::filesystem;

constexpr int kInterfaces = 20;
constexpr int kHours = 365 * 24;

std::string& FilePath() {
  static std::string path;
  return path;
}

std::vector<UsageReading> Reading(uint64_t step) {
  std::vector<UsageReading> reading;
  for (int i = 0; i < kInterfaces; ++i) {
    const std::string n = std::to_string(i);
    // Each interface moves some hundreds of megabytes an hour, some more than others.
    reading.push_back({{"link" + n, "02-00-00-00-00-" + (i < 10 ? "0" + n : n)},
                       i + 2,
                       step * (400'000'000ull + static_cast<uint64_t>(i) * 7'000'003ull),
                       step * (40'000'000ull + static_cast<uint64_t>(i) * 700'001ull)});
  }
  return reading;
}

int64_t HourNow() {
  using namespace std::chrono;
  return duration_cast<hours>(system_clock::now().time_since_epoch()).count();
}

// The year's file, made once.
void MakeYear() {
  fs::remove(FilePath());
  fs::remove(FilePath() + "-wal");
  fs::remove(FilePath() + "-shm");
  const auto store = MakeSystemUsageStore(FilePath());
  UsageAccounting accounting;
  const int64_t first = HourNow() - kHours;
  for (int hour = 0; hour <= kHours; ++hour) {
    accounting.Observe(int64_t{hour} * 3'600'000, first + hour,
                       static_cast<int32_t>((first + hour) / 24), Reading(hour + 1));
    const int64_t nowMs = int64_t{hour} * 3'600'000;
    if (!accounting.Flush(*store, "bench-boot", [nowMs] { return nowMs; })) {
      std::fprintf(stderr, "%s\n", store->LastError().c_str());
      std::exit(1);
    }
  }
}

// What `lintrel-cli usage --days` reads: a store opened anew, the last 30 days.
void OpenAndReadThirtyDays(benchmark::State& state) {
  const auto today = static_cast<int32_t>(HourNow() / 24);
  for (auto _ : state) {
    const auto store = MakeSystemUsageStore(FilePath());
    const auto days = store->Days(today - 29);
    benchmark::DoNotOptimize(days);
    if (!days || days->size() != 30u * kInterfaces) state.SkipWithError("days missing");
  }
}
BENCHMARK(OpenAndReadThirtyDays)->Unit(benchmark::kMillisecond);

// `usage --months`: every day, summed by the verb.
void OpenAndReadEveryDay(benchmark::State& state) {
  for (auto _ : state) {
    const auto store = MakeSystemUsageStore(FilePath());
    benchmark::DoNotOptimize(store->Days(0));
  }
}
BENCHMARK(OpenAndReadEveryDay)->Unit(benchmark::kMillisecond);

// `usage --hours`: the last 24 hours.
void OpenAndReadADay(benchmark::State& state) {
  for (auto _ : state) {
    const auto store = MakeSystemUsageStore(FilePath());
    benchmark::DoNotOptimize(store->Hours(HourNow() - 23));
  }
}
BENCHMARK(OpenAndReadADay)->Unit(benchmark::kMillisecond);

// What a recorder pays once a minute: a minute's bytes of 20 interfaces, in one transaction.
void WriteAMinute(benchmark::State& state) {
  const auto store = MakeSystemUsageStore(FilePath());
  UsageAccounting accounting;
  const int64_t hour = HourNow();
  uint64_t step = kHours + 2;
  int64_t ms = (int64_t{kHours} + 1) * 3'600'000;
  for (auto _ : state) {
    accounting.Observe(ms += 60'000, hour, static_cast<int32_t>(hour / 24), Reading(++step));
    if (!accounting.Flush(*store, "bench-boot", [ms] { return ms; })) {
      state.SkipWithError("the write failed");
    }
  }
}
BENCHMARK(WriteAMinute)->Unit(benchmark::kMillisecond);

// The usage window opened from the tray menu over the year's file, on the in-memory ui: its
// figures read from the file and its chart drawn. Each round opens a window that was hidden.
void OpenTheUsageWindow(benchmark::State& state) {
  const auto store = MakeSystemUsageStore(FilePath());
  fake::FakePlatform fakes;
  fakes.clock.seconds = (HourNow() / 24 + 25569) * 86400 + 43200;
  fakes.interfaceTable.SetRows({fake::Row64("link0", 2, 0, 0)});
  Platform platform{fakes.interfaceTable, fakes.registry,   fakes.profiles,
                    fakes.process,        fakes.clock,      fakes.locale,
                    fakes.ui,             fakes.notifyIcon, fakes.pictures,
                    *store};
  Settings settings{fakes.profiles, fakes.locale, "Lintrel.ini"};
  frmSkin skin{platform};
  skin.Load();
  frmBandWidth monitor{platform, settings, skin};
  monitor.Load();
  monitor.Start();
  fake::FakeForm& form = fakes.ui.FormNamed(frmBandWidth::kName);
  for (auto _ : state) {
    form.ChooseMenu(frmBandWidth::mnuUsage);
    state.PauseTiming();
    fake::FakeForm& window = fakes.ui.FormNamed(frmUsage::kName);
    state.SetLabel(window.Text(frmUsage::lblToday));
    window.RequestClose(kUnloadFormControlMenu);
    state.ResumeTiming();
  }
}
BENCHMARK(OpenTheUsageWindow)->Unit(benchmark::kMillisecond);

// What a recorder pays each second besides: a reading of 20 interfaces given to the accounting.
void ObserveASecond(benchmark::State& state) {
  UsageAccounting accounting;
  const int64_t hour = HourNow();
  uint64_t step = 1;
  int64_t ms = 0;
  for (auto _ : state) {
    accounting.Observe(ms += 1000, hour, static_cast<int32_t>(hour / 24), Reading(++step));
  }
}
BENCHMARK(ObserveASecond);

}  // namespace
}  // namespace lintrel

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  benchmark::Initialize(&argc, argv);
  const bool kept = argc > 1;
  const fs::path file = kept ? fs::path(argv[1]) / "lintrel" / "usage.sqlite"
                             : fs::temp_directory_path() / "lintrel-usage-year.sqlite";
  lintrel::FilePath() = file.string();
  const auto began = std::chrono::steady_clock::now();
  lintrel::MakeYear();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - began);
  // The log folded back into the file by the last store's close.
  std::printf("A year of hours for %d interfaces (%d writes) took %lld ms: %s, %ju bytes\n",
              lintrel::kInterfaces, lintrel::kHours + 1, static_cast<long long>(took.count()),
              lintrel::FilePath().c_str(),
              static_cast<uintmax_t>(fs::file_size(lintrel::FilePath())));
  benchmark::RunSpecifiedBenchmarks();
  if (!kept) fs::remove(lintrel::FilePath());
  return 0;
}
