// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake/if_table_builder.h"
#include "platform/locale.h"
#include "stats/CIpHelper.h"
#include "platform/if_row_layout.h"

namespace lintrel {
namespace {

using fake::BuildIfTable;
using fake::FakeInterfaceTable;
using fake::IfRowFields;

// Decodes as Latin-1 does, so that a test sees both that every byte reached the decoder and that
// a non-ASCII byte counts as one character.
class Latin1Locale : public Locale {
 public:
  std::string ThousandsSeparator() override { return ","; }
  std::string DecimalSeparator() override { return "."; }
  std::string DecodeNarrow(std::string_view bytes) override {
    std::string text;
    for (unsigned char byte : bytes) {
      if (byte < 0x80) {
        text += static_cast<char>(byte);
      } else {
        text += static_cast<char>(0xC0 | byte >> 6);
        text += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    return text;
  }
};

class IpHelperTest : public ::testing::Test {
 protected:
  // The only record of a one-row table.
  std::shared_ptr<CInterface> ReadOne(const IfRowFields& row) {
    table.table = BuildIfTable({row});
    const auto collection = helper.Interfaces();
    EXPECT_EQ(collection->Count(), 1);
    return collection->Item(1);
  }

  FakeInterfaceTable table;
  Latin1Locale locale;
  CIpHelper helper{table, locale};
};

TEST_F(IpHelperTest, EveryPropertyComesFromItsOwnField) {
  IfRowFields row;
  row.name = "eth0";
  row.index = 7;
  row.type = 6;
  row.mtu = 1500;
  row.speed = 1000000000;
  row.physAddr = {0xAA, 0xBB};
  row.adminStatus = 1;
  row.operStatus = 5;
  row.lastChange = 36526;
  row.inOctets = 101;
  row.inUcastPkts = 102;
  row.inNUcastPkts = 103;
  row.inDiscards = 104;
  row.inErrors = 105;
  row.inUnknownProtos = 106;
  row.outOctets = 201;
  row.outUcastPkts = 202;
  row.outNUcastPkts = 203;
  row.outDiscards = 204;
  row.outErrors = 205;
  row.outQLen = 206;
  row.descr = "Intel";
  row.descrLen = 5;

  const auto record = ReadOne(row);

  EXPECT_EQ(record->InterfaceName(), "eth0" + std::string(252, '\0'));
  EXPECT_EQ(record->InterfaceIndex(), 7);
  EXPECT_EQ(record->InterfaceType(), 6);
  EXPECT_EQ(record->MaximumTransmissionUnit(), 1500);
  EXPECT_EQ(record->Speed(), 1000000000);
  EXPECT_EQ(record->AdapterAddress(), "AA-BB");
  EXPECT_EQ(record->AdminStatus(), 1);
  EXPECT_EQ(record->OperationalStatus(), 5);
  EXPECT_EQ(record->LastChange(), 36526.0);
  EXPECT_EQ(record->OctetsReceived(), 101);
  EXPECT_EQ(record->UnicastPacketsReceived(), 102);
  EXPECT_EQ(record->NonunicastPacketsReceived(), 103);
  EXPECT_EQ(record->DiscardedIncomingPackets(), 104);
  EXPECT_EQ(record->IncomingErrors(), 105);
  EXPECT_EQ(record->UnknownProtocolPackets(), 106);
  EXPECT_EQ(record->OctetsSent(), 201);
  EXPECT_EQ(record->UnicastPacketsSent(), 202);
  EXPECT_EQ(record->NonunicastPacketsSent(), 203);
  EXPECT_EQ(record->DiscardedOutgoingPackets(), 204);
  EXPECT_EQ(record->OutgoingErrors(), 205);
  EXPECT_EQ(record->OutputQueueLength(), 206);
  EXPECT_EQ(record->InterfaceDescription(), "Intel");
}

TEST_F(IpHelperTest, ReadsTheTableWithASizeCallThenAFillCallUnsorted) {
  table.table = BuildIfTable({IfRowFields{}});
  helper.Interfaces();

  ASSERT_EQ(table.calls.size(), 2u);
  EXPECT_FALSE(table.calls[0].withBuffer);
  EXPECT_EQ(table.calls[0].size, 0u);
  EXPECT_TRUE(table.calls[1].withBuffer);
  EXPECT_EQ(table.calls[1].size, table.table.size());
  EXPECT_FALSE(table.calls[0].order || table.calls[1].order);
}

TEST_F(IpHelperTest, FortyFiveRowsGiveFortyFiveDistinctRecordsInRowOrderAndFullTotals) {
  std::vector<IfRowFields> rows(45);
  uint64_t received = 0, sent = 0;
  for (uint32_t n = 0; n < rows.size(); ++n) {
    rows[n].index = 100 + n;
    rows[n].name = "if" + std::to_string(n);
    rows[n].inOctets = 100000000u * n;  // past 2^31 from row 22 on
    rows[n].outOctets = 7 * n + 1;
    received += rows[n].inOctets;
    sent += rows[n].outOctets;
  }
  table.table = BuildIfTable(rows);

  const auto collection = helper.Interfaces();

  ASSERT_EQ(collection->Count(), 45);
  for (int position = 1; position <= 45; ++position) {
    const auto record = collection->Item(position);
    EXPECT_EQ(record->InterfaceIndex(), 99 + position);
    EXPECT_EQ(record->InterfaceName().substr(0, record->InterfaceName().find('\0')),
              "if" + std::to_string(position - 1));
    if (position > 1) {
      EXPECT_NE(record, collection->Item(position - 1));
    }
  }
  EXPECT_EQ(helper.BytesReceived(), static_cast<double>(received));
  EXPECT_EQ(helper.BytesSent(), static_cast<double>(sent));
}

TEST_F(IpHelperTest, TotalsAddEveryCounterAsItsUnsignedValueWhileRecordsKeepTheSignedBits) {
  const struct {
    std::vector<uint32_t> counters;
    double total;
  } cases[] = {
      {{2000000000u, 200000000u}, 2200000000.0},
      {{3000000000u}, 3000000000.0},
      {{4294967295u, 4294967295u, 1u}, 8589934591.0},
      {{0u}, 0.0},
  };
  for (const auto& c : cases) {
    std::vector<IfRowFields> rows;
    for (uint32_t counter : c.counters) {
      rows.push_back(IfRowFields{});
      rows.back().inOctets = counter;
      rows.back().outOctets = counter;
    }
    table.table = BuildIfTable(rows);
    const auto collection = helper.Interfaces();
    EXPECT_EQ(helper.BytesReceived(), c.total);
    EXPECT_EQ(helper.BytesSent(), c.total);
    for (int position = 1; position <= collection->Count(); ++position) {
      const uint32_t counter = c.counters[static_cast<size_t>(position) - 1];
      EXPECT_EQ(collection->Item(position)->OctetsReceived(), static_cast<int32_t>(counter));
      EXPECT_EQ(collection->Item(position)->OctetsSent(), static_cast<int32_t>(counter));
    }
  }
  IfRowFields row;
  row.inUcastPkts = 4294967295u;
  row.inOctets = 3000000000u;
  const auto record = ReadOne(row);
  EXPECT_EQ(record->UnicastPacketsReceived(), -1);
  EXPECT_EQ(record->OctetsReceived(), -1294967296);
}

TEST_F(IpHelperTest, AddressIsHexPairsJoinedByDashesOfAtMostEightBytes) {
  const struct {
    std::vector<uint8_t> bytes;
    int32_t length;
    const char* text;
  } cases[] = {
      {{0x02, 0x0A, 0x00, 0x05, 0xFF, 0x10}, 6, "02-0A-00-05-FF-10"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 8, "00-00-00-00-00-00-00-00"},
      {{0xAB, 0xCD}, 1, "AB"},
      {{1, 2, 3, 4, 5, 6, 7, 8}, 20, "01-02-03-04-05-06-07-08"},
      {{0x02, 0x0A}, 0, ""},
      {{0x02, 0x0A}, -1, ""},
  };
  for (const auto& c : cases) {
    IfRowFields row;
    row.physAddr = c.bytes;
    row.physAddrLen = c.length;
    EXPECT_EQ(ReadOne(row)->AdapterAddress(), c.text) << "length " << c.length;
  }
}

TEST_F(IpHelperTest, LastChangeIsTheDayNumberWithinTheDateRangeElseDayZero) {
  const struct {
    int32_t days;
    double date;
  } cases[] = {
      {0, 0.0},              // 30 December 1899
      {36526, 36526.0},      // 1 January 2000
      {3000000, 0.0},        // past 31 December 9999
      {2958465, 2958465.0},  // 31 December 9999
      {2958466, 0.0},
      {-657434, -657434.0},  // 1 January 100
      {-657435, 0.0},
      {-1, -1.0},  // 4,294,967,295 counts one day back
  };
  for (const auto& c : cases) {
    IfRowFields row;
    row.lastChange = static_cast<uint32_t>(c.days);
    EXPECT_EQ(ReadOne(row)->LastChange(), c.date) << c.days;
  }
}

TEST_F(IpHelperTest, DescriptionIsTheFirstDescrLenCharactersOfTheDecodedBytes) {
  const std::string allBytes = std::string("Ethernet") + std::string(248, '\0');
  const struct {
    std::string bytes;
    int32_t length;
    std::string text;
  } cases[] = {
      {"Ethernet", 9, std::string("Ethernet\0", 9)},
      {"Ethernet", 8, "Ethernet"},
      {"Ethernet", 0, ""},
      {"Ethernet", -1, ""},
      {"Caf\xE9", 5, std::string("Caf\xC3\xA9\0", 6)},  // one byte, one character
      {"Ethernet", 300, allBytes},                       // no more than the field holds
  };
  for (const auto& c : cases) {
    IfRowFields row;
    row.descr = c.bytes;
    row.descrLen = c.length;
    EXPECT_EQ(ReadOne(row)->InterfaceDescription(), c.text) << c.bytes << " " << c.length;
  }
}

TEST_F(IpHelperTest, NameKeepsAllItsUnitsAsUtf8) {
  IfRowFields row;
  row.name = "R\xC3\xA9seau \xF0\x9F\x93\xB6";  // "Réseau " and a character beyond U+FFFF
  const std::string name = ReadOne(row)->InterfaceName();
  // 9 units for the visible text (the last character takes two), 247 trailing NULs.
  EXPECT_EQ(name, row.name + std::string(247, '\0'));
}

TEST_F(IpHelperTest, TablesThatCannotBeReadGiveAnEmptyCollectionZeroTotalsAndSayWhy) {
  IfRowFields busy;
  busy.inOctets = 5000;
  busy.outOctets = 6000;
  const std::vector<uint8_t> oneRow = BuildIfTable({busy});
  const std::vector<uint8_t> twoRows = BuildIfTable({busy, busy});

  // Each after a good reading of one row, whose buffer the reader keeps.
  struct Case {
    const char* what;
    std::optional<uint32_t> failWith;
    std::optional<uint32_t> reportedSize;
    bool outgrowsBuffer;  // the table has two rows, more than the kept buffer holds
    int growsBeforeFill;
    size_t expectedCalls;
    uint32_t error;
    // What the service says of its failure, and what the reader passes on of it: the words go
    // with a table the service cannot give, and with nothing the reader found itself.
    const char* failure;
    const char* words;
  };
  const char* const kWords = "netlink socket: Too many open files";
  const Case cases[] = {
      {"not supported", 50u, std::nullopt, false, 0, 1, 50, "", ""},
      {"not supported, in the system's words", 50u, std::nullopt, false, 0, 1, 50, kWords, kWords},
      {"access denied", 5u, std::nullopt, false, 0, 1, 5, kWords, ""},
      {"more room asked for, of size 0", std::nullopt, 0u, true, 0, 1, CIpHelper::kInvalidData,
       kWords, ""},
      {"grew at the fill into the kept buffer and at each of five tries after it", std::nullopt,
       std::nullopt, false, 6, 6, 122, kWords, ""},
  };
  for (const Case& c : cases) {
    table.table = oneRow;
    table.failWith.reset();
    table.reportedSize.reset();
    table.growsBeforeFill = 0;
    table.failure = "an earlier failure";
    ASSERT_EQ(helper.Interfaces()->Count(), 1);  // a good reading first: its totals must go
    ASSERT_FALSE(helper.LastReadingFailed());
    ASSERT_EQ(helper.LastFailure(), "");
    table.calls.clear();
    table.failWith = c.failWith;
    table.reportedSize = c.reportedSize;
    if (c.outgrowsBuffer) table.table = twoRows;
    table.growsBeforeFill = c.growsBeforeFill;
    table.failure = c.failure;

    const auto collection = helper.Interfaces();

    EXPECT_EQ(collection->Count(), 0) << c.what;
    EXPECT_EQ(helper.BytesReceived(), 0.0) << c.what;
    EXPECT_EQ(helper.BytesSent(), 0.0) << c.what;
    EXPECT_TRUE(helper.LastReadingFailed()) << c.what;
    EXPECT_EQ(helper.LastError(), c.error) << c.what;
    EXPECT_EQ(helper.LastFailure(), c.words) << c.what;
    EXPECT_EQ(table.calls.size(), c.expectedCalls) << c.what;
  }

  // A reader without a buffer yet asks for the size first; a size of 0 leaves nothing to fill.
  FakeInterfaceTable empty;
  empty.table = oneRow;
  empty.reportedSize = 0u;
  CIpHelper fresh{empty, locale};
  EXPECT_EQ(fresh.Interfaces()->Count(), 0);
  EXPECT_EQ(fresh.LastError(), CIpHelper::kInvalidData);
  ASSERT_EQ(empty.calls.size(), 1u);
  EXPECT_FALSE(empty.calls[0].withBuffer);

  // A table of no rows is a reading like any other.
  table.failWith.reset();
  table.reportedSize.reset();
  table.growsBeforeFill = 0;
  table.table = BuildIfTable({});
  EXPECT_EQ(helper.Interfaces()->Count(), 0);
  EXPECT_FALSE(helper.LastReadingFailed());
  EXPECT_EQ(helper.LastError(), 0u);
}

// The first reading asks for the size, then fills; later ones fill the buffer kept from the last
// at once and ask for more room only when the table outgrew it.
TEST(IpHelperReadings, AReadingFillsTheKeptBufferAndAsksForMoreRoomOnlyWhenTheTableOutgrewIt) {
  IfRowFields row;
  row.inOctets = 100;
  const std::vector<uint8_t> oneRow = BuildIfTable({row});
  const std::vector<uint8_t> twoRows = BuildIfTable({row, row});
  const struct {
    const char* what;
    std::vector<uint8_t> before;  // the table of the reading before, if any
    std::vector<uint8_t> now;
    std::optional<std::vector<uint8_t>> afterSizeCall;  // a link came up meanwhile
    int growsBeforeFill;
    int32_t records;
    std::vector<bool> withBuffer;  // each call of the reading
  } cases[] = {
      {"the first reading", {}, oneRow, std::nullopt, 0, 1, {false, true}},
      {"the same table again", oneRow, oneRow, std::nullopt, 0, 1, {true}},
      {"a smaller table", twoRows, oneRow, std::nullopt, 0, 1, {true}},
      {"a link came up since", oneRow, twoRows, std::nullopt, 0, 2, {true, true}},
      {"a link came up during the first reading", {}, oneRow, twoRows, 0, 2,
       {false, true, true}},
      {"grew at four fills, the fifth gets it", {}, oneRow, std::nullopt, 4, 1,
       {false, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    FakeInterfaceTable table;
    Latin1Locale locale;
    CIpHelper helper{table, locale};
    if (!c.before.empty()) {
      table.table = c.before;
      ASSERT_FALSE(helper.Interfaces()->Count() == 0) << c.what;
    }
    table.table = c.now;
    table.tableAfterSizeCall = c.afterSizeCall;
    table.growsBeforeFill = c.growsBeforeFill;
    table.calls.clear();

    const auto collection = helper.Interfaces();

    EXPECT_EQ(collection->Count(), c.records) << c.what;
    EXPECT_EQ(helper.BytesReceived(), 100.0 * c.records) << c.what;
    EXPECT_FALSE(helper.LastReadingFailed()) << c.what;
    std::vector<bool> withBuffer;
    for (const auto& call : table.calls) withBuffer.push_back(call.withBuffer);
    EXPECT_EQ(withBuffer, c.withBuffer) << c.what;
  }
}

TEST_F(IpHelperTest, The64BitFiguresAreMatchedToTheRowsByIndexAndTheRowsOwnStayBeside) {
  constexpr uint64_t k2To40 = uint64_t{1} << 40;
  std::vector<IfRowFields> rows = {
      fake::Row64("eth0", 7, k2To40 + 5, 6'000'000'000),
      fake::DescribedRow("tun0", 3'000'000'000u, 12),  // no 64-bit figures for this one
      fake::Row64("lo", 1, 4'294'967'296 + 10, 20),
  };
  rows[0].speed = 4'294'967'295u;  // a 10 Gb/s link: the row's speed stops at 32 bits
  rows[0].octets64->speed = 10'000'000'000;
  rows[1].index = 9;
  rows[1].speed = 100'000'000;
  rows[2].speed = 1'000'000'000;
  table.SetRows(rows);
  // Given in another order than the rows, and with an interface the table does not list.
  std::reverse(table.octets64->begin(), table.octets64->end());
  table.octets64->push_back({42, 1, 1, 1});

  const auto reading = helper.Interfaces();

  ASSERT_EQ(reading->Count(), 3);
  const struct {
    uint64_t received, sent;
    bool wide;
    int32_t octetsReceived;
    uint64_t speed64;
    int32_t speed;
  } expected[] = {
      {k2To40 + 5, 6'000'000'000, true, 5, 10'000'000'000, -1},
      {3'000'000'000, 12, false, -1294967296, 100'000'000, 100'000'000},
      {4'294'967'296 + 10, 20, true, 10, 1'000'000'000, 1'000'000'000},
  };
  for (int position = 1; position <= 3; ++position) {
    const auto& e = expected[position - 1];
    const auto record = reading->Item(position);
    EXPECT_EQ(record->BytesReceived64(), e.received) << position;
    EXPECT_EQ(record->BytesSent64(), e.sent) << position;
    EXPECT_EQ(record->OctetsAre64Bit(), e.wide) << position;
    EXPECT_EQ(record->OctetsReceived(), e.octetsReceived) << position;
    EXPECT_EQ(record->Speed64(), e.speed64) << position;
    EXPECT_EQ(record->Speed(), e.speed) << position;
  }
  EXPECT_EQ(helper.BytesReceived(),
            static_cast<double>(k2To40 + 5 + 3'000'000'000 + 4'294'967'296 + 10));
  EXPECT_EQ(helper.BytesSent(), 6'000'000'000.0 + 12 + 20);

  // Without 64-bit counters from the platform every record keeps the row's own.
  table.octets64.reset();
  const auto narrow = helper.Interfaces();
  EXPECT_EQ(narrow->Item(1)->BytesReceived64(), 5u);
  EXPECT_FALSE(narrow->Item(1)->OctetsAre64Bit());
  EXPECT_EQ(narrow->Item(1)->Speed64(), 4'294'967'295u);
  EXPECT_EQ(helper.BytesReceived(), 5.0 + 3'000'000'000 + 10);
}

// Each case from a reader of its own, whose buffer has just the size the table asks for.
TEST_F(IpHelperTest, ReadsOnlyTheWholeRowsTheBufferHolds) {
  IfRowFields row;
  row.inOctets = 10;
  std::vector<uint8_t> claimsFive = BuildIfTable({row, row});
  if_row::WriteU32(claimsFive.data(), 5);
  std::vector<uint8_t> halfRow = BuildIfTable({row, row});
  halfRow.resize(halfRow.size() - 1);

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t records;
  } cases[] = {
      {"count of 5, 2 rows", claimsFive, 2},
      {"second row cut short", halfRow, 1},
      {"only the count", {2, 0, 0, 0}, 0},
      {"shorter than the count", {2, 0}, 0},
      {"one byte", {1}, 0},
  };
  for (const auto& c : cases) {
    table.table = c.bytes;
    CIpHelper fresh{table, locale};
    const auto collection = fresh.Interfaces();
    EXPECT_EQ(collection->Count(), c.records) << c.what;
    EXPECT_EQ(fresh.BytesReceived(), 10.0 * c.records) << c.what;
  }
}

TEST_F(IpHelperTest, EveryReadIsANewReadingAndOlderRecordsKeepTheirValues) {
  IfRowFields row;
  row.inOctets = 1;
  table.table = BuildIfTable({row});
  const auto first = helper.Interfaces();
  row.inOctets = 2;
  table.table = BuildIfTable({row, row});

  const auto second = helper.Interfaces();

  EXPECT_NE(first, second);
  EXPECT_EQ(first->Count(), 1);
  EXPECT_EQ(first->Item(1)->OctetsReceived(), 1);
  EXPECT_EQ(second->Count(), 2);
  EXPECT_EQ(second->Item(1)->OctetsReceived(), 2);
  EXPECT_EQ(helper.BytesReceived(), 4.0);
}

}  // namespace
}  // namespace lintrel
