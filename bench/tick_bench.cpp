// One processed tick of the monitor window's sampler: the in-memory ui and tray, the real
// interface table of this machine.
#include <benchmark/benchmark.h>

#include "app/settings.h"
#include "fake/fake_clock.h"
#include "fake/fake_locale.h"
#include "fake/fake_process.h"
#include "fake/fake_profile.h"
#include "fake/fake_registry.h"
#include "fake/fake_ui.h"
#include "monitor/frmBandWidth.h"
#include "platform/system.h"

namespace lintrel {
namespace {

void ProcessedTick(benchmark::State& state) {
  const int entry = static_cast<int>(state.range(0));
  auto table = MakeSystemInterfaceTable();
  fake::FakeUi ui;
  fake::FakeNotifyIcon tray;
  fake::FakeClock clock;
  FakeLocale locale;
  fake::FakeProcess process;
  fake::FakeRegistry registry;
  FakeProfileFiles profiles;
  Platform platform{*table, registry, profiles, process, clock, locale, ui, tray};
  Settings settings{profiles, locale, "Lintrel.ini"};
  frmBandWidth monitor{platform, settings};
  monitor.Load();
  monitor.Start();
  fake::FakeForm& form = ui.LastForm();
  form.SetListIndex("cmbInterfaces", entry);
  if (form.ListIndex("cmbInterfaces") != entry) {
    state.SkipWithError("this machine has no such interface");
    return;
  }
  for (auto _ : state) {
    clock.seconds += 1;
    form.FireTimer("tmrUpdate");
  }
  benchmark::DoNotOptimize(form.Text("lblRecv"));
  state.SetLabel(entry == 0 ? "All Interfaces" : form.ListItem("cmbInterfaces", entry));
}
BENCHMARK(ProcessedTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lintrel

BENCHMARK_MAIN();
