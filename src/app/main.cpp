#include "app/main.h"

#include <string>

#include "app/startup.h"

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
    // The status is the switch's only answer: it shows no window and no message.
    const int status = written ? 0 : 1;
    EndApplication(process, status);
    return status;
  }

  // A second copy ends quietly; the running one is not told.
  if (process.AnotherCopyRunning()) return 0;

  // The windows come up from here: the skin holder, then the monitor window at its saved place.
  return 0;
}

}  // namespace lintrel
