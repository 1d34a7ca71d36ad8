// One processed tick of the monitor window's sampler: the in-memory ui and tray, the real
// interface table of this machine.
#include <benchmark/benchmark.h>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "monitor/frmBandWidth.h"
#include "platform/system.h"

namespace lintrel {
namespace {

void ProcessedTick(benchmark::State& state) {
  const int entry = static_cast<int>(state.range(0));
  auto table = MakeSystemInterfaceTable();
  fake::FakePlatform fakes;
  Platform platform{*table,        fakes.registry, fakes.profiles,   fakes.process, fakes.clock,
                    fakes.locale,  fakes.ui,       fakes.notifyIcon, fakes.pictures};
  Settings settings{fakes.profiles, fakes.locale, "Lintrel.ini"};
  frmSkin skin{platform};
  skin.Load();
  frmBandWidth monitor{platform, settings, skin};
  monitor.Load();
  monitor.Start();
  fake::FakeForm& form = fakes.ui.FormNamed(frmBandWidth::kName);
  form.SetListIndex(frmBandWidth::cmbInterfaces, entry);
  if (form.ListIndex(frmBandWidth::cmbInterfaces) != entry) {
    state.SkipWithError("this machine has no such interface");
    return;
  }
  for (auto _ : state) {
    fakes.clock.seconds += 1;
    form.FireTimer(frmBandWidth::tmrUpdate);
  }
  benchmark::DoNotOptimize(form.Text(frmBandWidth::lblRecv));
  state.SetLabel(entry == 0 ? "All Interfaces" : form.ListItem(frmBandWidth::cmbInterfaces, entry));
}
BENCHMARK(ProcessedTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lintrel

BENCHMARK_MAIN();
