// SPDX-License-Identifier: MIT
#include "usage/usage_entry.h"

#include <set>

#include "text/cut_at_null.h"
#include "usage/usage_recorder.h"

namespace lintrel {
namespace {

// The interface type number of the software loopback interface.
constexpr int32_t kSoftwareLoopback = 24;

}  // namespace

std::optional<UsageEntry> UsageEntryOf(const CInterfaces& reading, int position) {
  if (position == 0) {
    std::set<UsageInterface> loopbacks;
    for (const auto& record : reading) {
      if (record->InterfaceType() == kSoftwareLoopback) loopbacks.insert(UsageInterfaceOf(*record));
    }
    return UsageEntry{"All Interfaces", [loopbacks](const UsageInterface& link) {
                        return !loopbacks.contains(link);
                      }};
  }
  const auto record = reading.Item(position);
  if (!record) return std::nullopt;
  const UsageInterface link = UsageInterfaceOf(*record);
  return UsageEntry{link.name, [link](const UsageInterface& other) { return other == link; }};
}

}  // namespace lintrel
