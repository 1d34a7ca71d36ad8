// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/interface_table.h"

namespace lintrel::fake {

// One row of an interface table, with the numbers as the platform reports them (unsigned).
// Fields left alone stay 0 or empty.
struct IfRowFields {
  std::string name;  // UTF-8, stored as the 256 UTF-16 units of wszName (NUL-padded)
  uint32_t index = 0, type = 0, mtu = 0, speed = 0;
  std::vector<uint8_t> physAddr;       // at most 8 bytes are stored
  std::optional<int32_t> physAddrLen;  // default: physAddr.size()
  uint32_t adminStatus = 0, operStatus = 0, lastChange = 0;
  uint32_t inOctets = 0, inUcastPkts = 0, inNUcastPkts = 0, inDiscards = 0, inErrors = 0,
           inUnknownProtos = 0;
  uint32_t outOctets = 0, outUcastPkts = 0, outNUcastPkts = 0, outDiscards = 0, outErrors = 0,
           outQLen = 0;
  std::string descr;                // raw bytes of bDescr (at most 256), NUL-padded
  std::optional<int32_t> descrLen;  // default: descr.size() + 1, counting the NUL as Windows does
  // The 64-bit figures that GetIfTable2 gives for this row's index; none when unset. Its packets
  // (unicast and not), errors and discards are the row's own unless given.
  struct Octets64 {
    uint64_t in = 0, out = 0;
    std::optional<uint64_t> speed = std::nullopt;  // default: the row's speed
    std::optional<uint64_t> inPackets = std::nullopt;
  };
  std::optional<Octets64> octets64;
};

// A row with a description (its NUL counted, as Windows counts it, unless withNul is false) and
// byte counters: what the windows' tests need of a row.
IfRowFields DescribedRow(std::string descr, uint32_t inOctets = 0, uint32_t outOctets = 0,
                       bool withNul = true);

// A row of an interface with 64-bit counters: GetIfTable2 gives them, the table row their low
// 32 bits, as the platforms fill them.
IfRowFields Row64(std::string descr, uint32_t index, uint64_t inOctets, uint64_t outOctets);

// A MIB_IFTABLE byte buffer: the row count, then the rows in the given order.
std::vector<uint8_t> BuildIfTable(const std::vector<IfRowFields>& rows);

// An interface table service that gives `table` the way GetIfTable does: a call without a buffer,
// or with a smaller one, stores the size and returns 122; a call with a buffer that is big enough
// copies the table into it and returns 0. Knobs make it fail the ways the platform can.
class FakeInterfaceTable : public InterfaceTableService {
 public:
  struct Call {
    bool withBuffer;
    uint32_t size;  // *size as the call received it
    bool order;
    bool descriptionsShown;  // what the reader last said through ReaderShowsDescriptions
    uint32_t result = 0;     // what the call returned
  };

  uint32_t GetIfTable(uint8_t* buffer, uint32_t* size, bool order) override;
  uint32_t GetIfTable2(std::vector<IfFigures64>& rows) override;
  void ReaderShowsDescriptions(bool shown) override { descriptionsShown = shown; }
  std::string LastFailure() const override { return failure; }

  // The table of these rows, and their 64-bit counters (none at all, as on a platform without
  // them, when no row has any).
  void SetRows(const std::vector<IfRowFields>& rows);

  std::vector<uint8_t> table;
  // When set, every call returns this instead (50: the service cannot give the table).
  std::optional<uint32_t> failWith;
  // What LastFailure says, whatever the calls returned.
  std::string failure;
  // When set, the call of this number (counting `calls` from 0) and every later one return 50,
  // as when the platform stops giving the table in the middle of a tick.
  std::optional<size_t> failFromCall;
  // When set, the size call reports this size instead of the table's.
  std::optional<uint32_t> reportedSize;
  // When set, the table becomes this one right after the next size call, as when an interface
  // appears between the two calls of one reading.
  std::optional<std::vector<uint8_t>> tableAfterSizeCall;
  // After each fill call that gave the table, the table becomes the first of these, which leaves
  // the list: links coming, going and moving up between one reading and the next.
  std::deque<std::vector<uint8_t>> tablesAfterFill;
  // The next this many fill calls find the table grown by one row since the size call: each
  // stores the larger size and returns 122, as when links keep coming up during a reading.
  int growsBeforeFill = 0;
  // What GetIfTable2 gives; unset, it fails with 50 as a platform without 64-bit counters does.
  std::optional<std::vector<IfFigures64>> octets64;
  std::vector<Call> calls;
  bool descriptionsShown = true;

  // The readings the calls since `from` began, whether they gave the table or not: each call that
  // does not follow one that asked for more room.
  int ReadingsSince(size_t from = 0) const;

 private:
  uint32_t Answer(uint8_t* buffer, uint32_t* size);
};

}  // namespace lintrel::fake
