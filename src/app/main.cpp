// SPDX-License-Identifier: MIT
#include "app/main.h"

#include <cstdio>
#include <string>

#include "app/settings.h"
#include "app/startup.h"
#include "look/frmSkin.h"
#include "monitor/frmBandWidth.h"
#include "monitor/translucency.h"

namespace lintrel {

namespace {

constexpr const char* kInstallAutorun = "-installautorun";
constexpr const char* kUninstallAutorun = "-uninstallautorun";

}  // namespace

int Main(Platform& platform) {
  Process& process = platform.process;
  const std::string appPath = SettleAppPath(process);

  // Only the exact switch, alone on the line, counts: anything else is an ordinary start.
  const std::string arguments = process.CommandLineText();
  if (arguments == kInstallAutorun || arguments == kUninstallAutorun) {
    const std::string command =
        arguments == kInstallAutorun ? AutorunCommand(appPath, process.AutorunProgramName()) : "";
    const bool written =
        WriteMachineValue(platform.registry, kRunKey, kRunValueName, command, Registry::kString);
    // The status is the switch's answer: it shows no window and no message box; a value it
    // could not write is said on standard error.
    const int status = written ? 0 : 1;
    EndApplication(process, status);
    return status;
  }

  // A second copy brings the running one's window to the front and ends: a window hidden in a
  // tray that has gone would otherwise be out of reach.
  std::string refusal;
  switch (process.ClaimSingleCopy(refusal)) {
    case CopyClaim::kAnotherCopy:
      platform.ui.AskRunningCopyToShow();
      return 0;
    case CopyClaim::kRefused:
      std::fprintf(stderr, "lintrel: cannot start: %s\n", refusal.c_str());
      return 1;
    case CopyClaim::kClaimed:
      break;
  }
  platform.ui.ListenForShowRequests();

  Settings settings(platform.profiles, platform.locale,
                    platform.profiles.SettingsFilePath(appPath));
  frmSkin skin(platform);
  skin.Load();
  frmBandWidth monitor(platform, settings, skin);
  monitor.Load();
  monitor.ApplySettings(settings.LoadSettings(monitor.Fit()));
  monitor.form().Move(settings.SavedLeft, settings.SavedTop);
  monitor.form().Show();
  monitor.Start();
  SetTopMost(platform.ui, monitor.form());
  // From here the program lives in the monitor window's handlers until one of them ends it.
  return platform.ui.RunMessageLoop();
}

}  // namespace lintrel
