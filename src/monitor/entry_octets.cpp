// SPDX-License-Identifier: MIT
#include "monitor/entry_octets.h"

namespace lintrel {
namespace {

// The interface type number of the software loopback interface.
constexpr int32_t kSoftwareLoopback = 24;

InterfaceOctets OctetsOf(const CInterface& record) {
  return {record.InterfaceIndex(), record.BytesReceived64(), record.BytesSent64(),
          record.OctetsAre64Bit()};
}

}  // namespace

std::vector<InterfaceOctets> OctetsOfEntry(const CInterfaces& reading, int entry) {
  std::vector<InterfaceOctets> octets;
  if (entry == 0) {
    octets.reserve(static_cast<size_t>(reading.Count()));
    for (const auto& record : reading) {
      if (record->InterfaceType() != kSoftwareLoopback) octets.push_back(OctetsOf(*record));
    }
  } else if (const auto record = reading.Item(entry)) {
    octets.push_back(OctetsOf(*record));
  }
  return octets;
}

}  // namespace lintrel
