// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>
#include <ws2ipdef.h>
// After windows.h, which it needs, and the socket headers, without which it leaves out
// GetIfTable2.
#include <iphlpapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/system.h"
#include "stats/CIpHelper.h"

namespace lintrel {
namespace {

// The table as the IP Helper service gives it, read through its own declarations.
std::vector<MIB_IFROW> PlatformRows() {
  ULONG size = 0;
  if (GetIfTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER) return {};
  std::vector<unsigned char> buffer(size);
  auto* table = reinterpret_cast<MIB_IFTABLE*>(buffer.data());
  if (GetIfTable(table, &size, FALSE) != NO_ERROR) return {};
  return std::vector<MIB_IFROW>(table->table, table->table + table->dwNumEntries);
}

TEST(Win32InterfaceTable, TheReaderTakesEveryRowOfTheRealTableLoopbackIncluded) {
  const auto table = MakeSystemInterfaceTable();
  const auto locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);

  const std::vector<MIB_IFROW> rows = PlatformRows();
  const auto reading = helper.Interfaces();

  ASSERT_EQ(static_cast<size_t>(reading->Count()), rows.size());
  bool loopback = false;
  uint64_t received = 0, sent = 0;
  for (size_t n = 0; n < rows.size(); ++n) {
    const MIB_IFROW& row = rows[n];
    const auto record = reading->Item(static_cast<int>(n) + 1);
    SCOPED_TRACE(record->InterfaceDescription());
    // Attributes stay as they were a moment before; counters can only have grown a little.
    EXPECT_EQ(static_cast<DWORD>(record->InterfaceIndex()), row.dwIndex);
    EXPECT_EQ(static_cast<DWORD>(record->InterfaceType()), row.dwType);
    EXPECT_EQ(static_cast<DWORD>(record->MaximumTransmissionUnit()), row.dwMtu);
    EXPECT_EQ(static_cast<DWORD>(record->Speed()), row.dwSpeed);
    EXPECT_EQ(static_cast<DWORD>(record->AdminStatus()), row.dwAdminStatus);
    EXPECT_EQ(static_cast<DWORD>(record->OutputQueueLength()), row.dwOutQLen);
    std::string address;
    for (DWORD i = 0; i < row.dwPhysAddrLen && i < MAXLEN_PHYSADDR; ++i) {
      char pair[4];
      std::snprintf(pair, sizeof pair, "%02X-", row.bPhysAddr[i]);
      address += pair;
    }
    if (!address.empty()) address.pop_back();
    EXPECT_EQ(record->AdapterAddress(), address);
    const std::string description(reinterpret_cast<const char*>(row.bDescr),
                                  std::min<DWORD>(row.dwDescrLen, MAXLEN_IFDESCR));
    EXPECT_EQ(record->InterfaceDescription(), locale->DecodeNarrow(description));
    if (std::all_of(row.wszName, row.wszName + MAX_INTERFACE_NAME_LEN,
                    [](WCHAR c) { return c < 0x80; })) {
      EXPECT_EQ(record->InterfaceName(),
                std::string(row.wszName, row.wszName + MAX_INTERFACE_NAME_LEN));
    }
    EXPECT_LT(static_cast<DWORD>(record->OctetsReceived()) - row.dwInOctets, 0x80000000u);
    EXPECT_LT(static_cast<DWORD>(record->OctetsSent()) - row.dwOutOctets, 0x80000000u);
    // Every row has its 64-bit counters, read just after the row: their low half is the row's
    // own counter or a little more.
    EXPECT_TRUE(record->OctetsAre64Bit());
    EXPECT_LT(static_cast<DWORD>(record->BytesReceived64() - record->OctetsReceived()),
              0x80000000u);
    EXPECT_LT(static_cast<DWORD>(record->BytesSent64() - record->OctetsSent()), 0x80000000u);
    received += record->BytesReceived64();
    sent += record->BytesSent64();
    loopback = loopback || row.dwType == IF_TYPE_SOFTWARE_LOOPBACK;
  }
  EXPECT_TRUE(loopback);
  EXPECT_EQ(helper.BytesReceived(), static_cast<double>(received));
  EXPECT_EQ(helper.BytesSent(), static_cast<double>(sent));
}

// The system's own MIB_IF_ROW2 records, by index.
std::map<uint32_t, MIB_IF_ROW2> PlatformRows2() {
  MIB_IF_TABLE2* table = nullptr;
  if (GetIfTable2(&table) != NO_ERROR) return {};
  std::map<uint32_t, MIB_IF_ROW2> rows;
  for (ULONG n = 0; n < table->NumEntries; ++n) {
    rows[table->Table[n].InterfaceIndex] = table->Table[n];
  }
  FreeMibTable(table);
  return rows;
}

// Past 4 Gb/s the row's dwSpeed holds no more; the record's speed is the whole 64-bit one of
// MIB_IF_ROW2. (Wine gives every link a speed of 0 in both tables, so there the two only agree.)
TEST(Win32InterfaceTable, EveryRecordHasTheSixtyFourBitSendingSpeedOfItsIndex) {
  const auto table = MakeSystemInterfaceTable();
  const auto locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);

  const auto reading = helper.Interfaces();
  const std::map<uint32_t, MIB_IF_ROW2> rows = PlatformRows2();
  ASSERT_GT(reading->Count(), 0);
  for (const auto& record : *reading) {
    SCOPED_TRACE(record->InterfaceDescription());
    const auto row = rows.find(static_cast<uint32_t>(record->InterfaceIndex()));
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(record->Speed64(), row->second.TransmitLinkSpeed);
  }
}

std::map<uint32_t, IfFigures64> Octets64ByIndex(InterfaceTableService& table) {
  std::vector<IfFigures64> rows;
  EXPECT_EQ(table.GetIfTable2(rows), InterfaceTableService::kNoError);
  std::map<uint32_t, IfFigures64> byIndex;
  for (const IfFigures64& row : rows) {
    EXPECT_TRUE(byIndex.emplace(row.index, row).second) << "index " << row.index << " twice";
  }
  return byIndex;
}

// Read between two readings of the 64-bit counters, each 32-bit counter lies between their low
// halves: the same counter, whatever traffic the machine has meanwhile.
TEST(Win32InterfaceTable, EveryRowHasThe64BitCountersOfItsIndex) {
  const auto table = MakeSystemInterfaceTable();

  const auto before = Octets64ByIndex(*table);
  const std::vector<MIB_IFROW> rows = PlatformRows();
  const auto after = Octets64ByIndex(*table);

  ASSERT_FALSE(rows.empty());
  for (const MIB_IFROW& row : rows) {
    SCOPED_TRACE("index " + std::to_string(row.dwIndex));
    const auto first = before.find(row.dwIndex);
    const auto last = after.find(row.dwIndex);
    ASSERT_NE(first, before.end());
    ASSERT_NE(last, after.end());
    const auto between = [](uint64_t low, uint32_t middle, uint64_t high) {
      return high >= low && static_cast<uint32_t>(middle - static_cast<uint32_t>(low)) <=
                                static_cast<uint32_t>(high - low);
    };
    EXPECT_TRUE(between(first->second.inOctets, row.dwInOctets, last->second.inOctets))
        << first->second.inOctets << " " << row.dwInOctets << " " << last->second.inOctets;
    EXPECT_TRUE(between(first->second.outOctets, row.dwOutOctets, last->second.outOctets))
        << first->second.outOctets << " " << row.dwOutOctets << " " << last->second.outOctets;
  }
}

}  // namespace
}  // namespace lintrel
