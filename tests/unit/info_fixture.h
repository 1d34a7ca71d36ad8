// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fake/if_table_builder.h"

namespace lintrel::test {

// A table of two interfaces: the loopback, then an Ethernet link with every field a line of the
// information window shows distinct.
inline std::vector<fake::IfRowFields> TwoInterfaces(uint64_t ethernetIn = 7294967296) {
  fake::IfRowFields ethernet = fake::Row64("Intel(R) Ethernet", 12, ethernetIn, 1000);
  ethernet.speed = 100000000;
  ethernet.physAddr = {0x02, 0x0A, 0x00, 0x05, 0xFF, 0x10};
  ethernet.mtu = 1500;
  ethernet.lastChange = 36526;
  ethernet.inUcastPkts = 4294967295;
  ethernet.outUcastPkts = 22;
  ethernet.inNUcastPkts = 33;
  ethernet.outNUcastPkts = 44;
  ethernet.operStatus = 5;
  ethernet.inUnknownProtos = 6;
  ethernet.inDiscards = 99;  // not shown
  return {fake::DescribedRow("Loopback", 1, 2), ethernet};
}

// The thirteen lines of the Ethernet link of TwoInterfaces(), in line order.
inline const std::vector<std::string> kEthernetLines = {
    "Description: Intel(R) Ethernet",
    "Speed: 100,000,000",
    "Adapter Address: 02-0A-00-05-FF-10",
    "Maximum Transmission Unit: 1500",
    "Bytes Received: 7,294,967,296",
    "Bytes Sent: 1,000",
    "Last Change: 1/1/2000",
    "Unicast Packets Received: 4294967295",
    "Unicast Packets Sent: 22",
    "NonUnicast Packets Received: 33",
    "NonUnicast Packets Sent: 44",
    "Operational Status: 5",
    "Unknown Protocol Packets: 6",
};

}  // namespace lintrel::test
