// SPDX-License-Identifier: MIT
// One processed tick of the monitor window's sampler: the in-memory ui and tray, the real
// interface table of this machine. With the information window shown and an interface chosen,
// the tick also writes its thirteen lines, each from a reading of its own.
#include <benchmark/benchmark.h>

#include <string>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "info/frmBWInfo.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"
#include "platform/system.h"

namespace lintrel {
namespace {

// Arguments: the list entry (0 All Interfaces, 1 the first interface), and 1 to show the
// information window.
void ProcessedTick(benchmark::State& state) {
  const int entry = static_cast<int>(state.range(0));
  const bool infoShown = state.range(1) != 0;
  auto table = MakeSystemInterfaceTable();
  fake::FakePlatform fakes;
  Platform platform{*table,       fakes.registry, fakes.profiles,   fakes.process,  fakes.clock,
                    fakes.locale, fakes.ui,       fakes.notifyIcon, fakes.pictures, fakes.usage};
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
  if (infoShown) form.Click(frmBandWidth::cmdInfo);
  for (auto _ : state) {
    fakes.clock.Run(1000);
    form.FireTimer(frmBandWidth::tmrUpdate);
  }
  fake::FakeForm& info = fakes.ui.FormNamed(frmBWInfo::kName);
  benchmark::DoNotOptimize(form.Text(frmBandWidth::lblRecv));
  benchmark::DoNotOptimize(info.Text(frmBWInfo::lblInfo(4)));
  const std::string name =
      entry == 0 ? "All Interfaces" : form.ListItem(frmBandWidth::cmbInterfaces, entry);
  state.SetLabel(name + (infoShown ? ", information window shown" : ""));
}
BENCHMARK(ProcessedTick)
    ->ArgNames({"entry", "info"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lintrel

BENCHMARK_MAIN();
