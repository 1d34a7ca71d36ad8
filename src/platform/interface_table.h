// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lintrel {

// One interface's 64-bit figures, as GetIfTable2's MIB_IF_ROW2 carries them beside the 32-bit
// ones of GetIfTable's rows: the octets, the packets (unicast and not together), errors and
// discards, and the link speed, which the row's dwSpeed holds only up to 4,294,967,295 bits per
// second.
struct IfFigures64 {
  uint32_t index = 0;  // the interface index, the same as the row's dwIndex
  uint64_t inOctets = 0;
  uint64_t outOctets = 0;
  uint64_t speed = 0;  // bits per second; 0 where the platform knows none
  uint64_t inPackets = 0;
  uint64_t outPackets = 0;
  uint64_t inErrors = 0;
  uint64_t outErrors = 0;
  uint64_t inDiscards = 0;
  uint64_t outDiscards = 0;
};

// The machine's table of network interfaces in the IP Helper byte layout: a 4-byte little-endian
// row count followed by that many 860-byte rows (see platform/if_row_layout.h for the offsets).
class InterfaceTableService {
 public:
  static constexpr uint32_t kNoError = 0;
  static constexpr uint32_t kNotSupported = 50;
  static constexpr uint32_t kInsufficientBuffer = 122;

  virtual ~InterfaceTableService() = default;

  // Shaped like GetIfTable: with no buffer, or one smaller than *size, stores the size the table
  // needs in *size and returns kInsufficientBuffer; with a buffer of that size fills it and returns
  // kNoError; kNotSupported when the service cannot give the table at all.
  virtual uint32_t GetIfTable(uint8_t* table, uint32_t* size, bool order) = 0;

  // Shaped after GetIfTable2: replaces `rows` with the 64-bit figures of every interface
  // the platform has them for, in no particular order. Called right after a successful fill call
  // of GetIfTable; a service that can, gives the counters of that same reading. kNotSupported
  // when the platform has no 64-bit counters: the reader then keeps to the rows' 32-bit ones.
  virtual uint32_t GetIfTable2(std::vector<IfFigures64>& rows) {
    rows.clear();
    return kNotSupported;
  }

  // Whether the reader shows the descriptions of the readings it makes from now on; it does until
  // it says otherwise. While it shows none, only figures, a service that does work at every
  // reading to keep the descriptions current may leave them as they were; every other field stays
  // as exact as ever.
  virtual void ReaderShowsDescriptions(bool /*shown*/) {}

  // Why the last call that returned kNotSupported could not give the table, in the system's
  // words ("netlink socket: Too many open files"); empty where the result code is all the
  // platform tells.
  virtual std::string LastFailure() const { return {}; }
};

}  // namespace lintrel
