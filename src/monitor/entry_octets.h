// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "monitor/traffic_sampler.h"
#include "stats/CInterfaces.h"

namespace lintrel {

// The counters of the interfaces that an entry of the interface list stands for, in one reading:
// for entry 0, "All Interfaces", every interface but the software loopback, so that the entry is
// the traffic of the network alone (on Windows the loopback's row carries no octets); for
// entry k the record at position k, if the reading has it. Nothing for any other entry.
std::vector<InterfaceOctets> OctetsOfEntry(const CInterfaces& reading, int entry);

}  // namespace lintrel
