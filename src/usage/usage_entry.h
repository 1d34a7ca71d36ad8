// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/usage_store.h"
#include "stats/CInterfaces.h"

namespace lintrel {

// An entry of the window's list as usage takes it: its name, and which interfaces of the
// store it stands for.
struct UsageEntry {
  std::string title;
  std::function<bool(const UsageInterface&)> takes;
};

// Position 0, "All Interfaces": every interface but the loopbacks of the reading, as the
// window's list counts them; position k: the record at k. None beyond the reading.
std::optional<UsageEntry> UsageEntryOf(const CInterfaces& reading, int position);

}  // namespace lintrel
