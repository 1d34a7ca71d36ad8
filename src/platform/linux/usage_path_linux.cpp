// SPDX-License-Identifier: MIT
#include "platform/linux/xdg_folder.h"
#include "platform/system.h"

namespace lintrel {

std::string UsageStorePath(const std::string& appPath) {
  const std::string folder = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
  if (folder.empty()) return appPath + "usage.sqlite";
  return folder + "/lintrel/usage.sqlite";
}

}  // namespace lintrel
