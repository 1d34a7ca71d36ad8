// SPDX-License-Identifier: MIT
#include "info/info_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_locale.h"
#include "fake/if_table_builder.h"
#include "unit/info_fixture.h"
#include "stats/CIpHelper.h"

namespace lintrel {
namespace {

using fake::FakeInterfaceTable;
using test::TwoInterfaces;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::Not;
using testing::Pair;
using namespace std::string_literals;

using Lines = std::vector<std::pair<int, std::string>>;

TEST(InfoLine, ShowsEachValueFormWithItsEdgeValues) {
  const struct {
    int line;
    std::function<void(CInterface&)> set;
    std::string expected;
  } cases[] = {
      // Grouped: 0 is no text at all, the line ends with its label's blank.
      {1, [](CInterface&) {}, "Speed: "},
      {1, [](CInterface& r) { r.Speed64(999); }, "Speed: 999"},
      {1, [](CInterface& r) { r.Speed64(1000); }, "Speed: 1,000"},
      {1, [](CInterface& r) { r.Speed64(100000000); }, "Speed: 100,000,000"},
      // The speed line takes the 64-bit speed, past what the 32-bit field beside it holds.
      {1, [](CInterface& r) { r.Speed(-1); }, "Speed: "},
      {1, [](CInterface& r) { r.Speed64(10000000000); }, "Speed: 10,000,000,000"},
      // The byte lines take the 64-bit counts, not the 32-bit fields beside them.
      {4, [](CInterface& r) { r.OctetsReceived(5); }, "Bytes Received: "},
      {4, [](CInterface& r) { r.BytesReceived64(4294967295); }, "Bytes Received: 4,294,967,295"},
      {4, [](CInterface& r) { r.BytesReceived64(7294967296); }, "Bytes Received: 7,294,967,296"},
      {5, [](CInterface& r) { r.BytesSent64(1000); }, "Bytes Sent: 1,000"},
      // Plain: every digit, no separator; 0 is "0".
      {3, [](CInterface& r) { r.MaximumTransmissionUnit(1500); },
       "Maximum Transmission Unit: 1500"},
      {3, [](CInterface&) {}, "Maximum Transmission Unit: 0"},
      {7, [](CInterface& r) { r.UnicastPacketsReceived(-1); },
       "Unicast Packets Received: 4294967295"},
      {8, [](CInterface& r) { r.UnicastPacketsSent(1234567); }, "Unicast Packets Sent: 1234567"},
      {9, [](CInterface& r) { r.NonunicastPacketsReceived(-2); },
       "NonUnicast Packets Received: 4294967294"},
      {10, [](CInterface& r) { r.NonunicastPacketsSent(7); }, "NonUnicast Packets Sent: 7"},
      {11, [](CInterface& r) { r.OperationalStatus(5); }, "Operational Status: 5"},
      {12, [](CInterface&) {}, "Unknown Protocol Packets: 0"},
      // Texts as stored, the description up to its NUL.
      {0, [](CInterface& r) { r.InterfaceDescription("Ethernet\0"s); }, "Description: Ethernet"},
      {0, [](CInterface& r) { r.InterfaceDescription("Wi-Fi\0old"s); }, "Description: Wi-Fi"},
      {0, [](CInterface& r) { r.InterfaceDescription("Carte r\u00E9seau"); },
       "Description: Carte r\u00E9seau"},
      {0, [](CInterface&) {}, "Description: "},
      {2, [](CInterface& r) { r.AdapterAddress("02-0A-00-05-FF-10"); },
       "Adapter Address: 02-0A-00-05-FF-10"},
      {2, [](CInterface&) {}, "Adapter Address: "},
      {6, [](CInterface&) {}, "Last Change: 12:00:00 AM"},
      {6, [](CInterface& r) { r.LastChange(36526); }, "Last Change: 1/1/2000"},
  };
  FakeLocale locale;
  for (const auto& c : cases) {
    CInterface record;
    c.set(record);
    EXPECT_EQ(InfoLine(c.line, record, locale), c.expected);
  }

  locale.thousands = "\u202F";
  CInterface record;
  record.Speed64(100000000);
  EXPECT_EQ(InfoLine(1, record, locale), "Speed: 100\u202F000\u202F000");
}

// The Ethernet link of TwoInterfaces() carries interface index 12.
constexpr int32_t kEthernetIndex = 12;

Lines EthernetLines() {
  Lines expected;
  for (size_t line = 0; line < test::kEthernetLines.size(); ++line) {
    expected.emplace_back(static_cast<int>(line), test::kEthernetLines[line]);
  }
  return expected;
}

struct ReaderFixture {
  FakeInterfaceTable table;
  FakeLocale locale;
  CIpHelper helper{table, locale};
  Lines written;

  InfoLinesEnd Write(std::optional<int32_t> index) {
    return WriteInfoLines(
        index,
        [this](int /*line*/) {
          auto reading = helper.Interfaces();
          return helper.LastReadingFailed() ? nullptr : reading;
        },
        [this](int line, const std::string& text) { written.emplace_back(line, text); }, locale);
  }
};

TEST(WriteInfoLines, WritesTheThirteenLinesEachFromANewReading) {
  ReaderFixture f;
  f.table.SetRows(TwoInterfaces());
  EXPECT_EQ(f.Write(kEthernetIndex), InfoLinesEnd::kWritten);
  EXPECT_EQ(f.written, EthernetLines());
  EXPECT_EQ(f.table.ReadingsSince(), 13);
}

TEST(WriteInfoLines, AllInterfacesWritesLineZeroAloneAndReadsNothing) {
  ReaderFixture f;
  f.table.SetRows(TwoInterfaces());
  EXPECT_EQ(f.Write(std::nullopt), InfoLinesEnd::kWritten);
  EXPECT_THAT(f.written, ElementsAre(Pair(0, " No interface selected.")));
  EXPECT_THAT(f.table.calls, IsEmpty());
}

// Links before the chosen one come, go and move while the thirteen readings are taken: every
// line must still describe the chosen link, found by its index wherever it stands.
TEST(WriteInfoLines, EveryLineFollowsTheInterfaceIndexWhereverTheReadingsMoveIt) {
  const std::vector<fake::IfRowFields> two = TwoInterfaces();
  fake::IfRowFields other = fake::DescribedRow("veth0", 5, 6);
  other.index = 40;
  other.mtu = 9000;
  const std::vector<std::vector<fake::IfRowFields>> orders = {
      {two[1], two[0]}, {two[0], other, two[1]}, {other, two[0], two[1]}, {two[1]}};
  ReaderFixture f;
  f.table.SetRows(two);
  for (int reading = 1; reading < kInfoLineCount; ++reading) {
    f.table.tablesAfterFill.push_back(
        fake::BuildIfTable(orders[static_cast<size_t>(reading) % orders.size()]));
  }
  EXPECT_EQ(f.Write(kEthernetIndex), InfoLinesEnd::kWritten);
  EXPECT_EQ(f.written, EthernetLines());
}

TEST(WriteInfoLines, AnInterfaceGoneFromAReadingEndsTheLinesThere) {
  ReaderFixture f;
  f.table.SetRows(TwoInterfaces());
  // The fifth reading, line 4's, is the first without it; an index never listed ends at once.
  for (int reading = 1; reading < 4; ++reading) {
    f.table.tablesAfterFill.push_back(fake::BuildIfTable(TwoInterfaces()));
  }
  f.table.tablesAfterFill.push_back(fake::BuildIfTable({TwoInterfaces().front()}));
  EXPECT_EQ(f.Write(kEthernetIndex), InfoLinesEnd::kInterfaceGone);
  Lines firstFour = EthernetLines();
  firstFour.resize(4);
  EXPECT_EQ(f.written, firstFour);
  EXPECT_EQ(f.table.ReadingsSince(), 5) << "no line after the one that missed it is read";

  ReaderFixture never;
  never.table.SetRows(TwoInterfaces());
  EXPECT_EQ(never.Write(99), InfoLinesEnd::kInterfaceGone);
  EXPECT_THAT(never.written, IsEmpty());
  EXPECT_EQ(never.table.ReadingsSince(), 1);
}

TEST(WriteInfoLines, AFailedReadingSkipsItsLineAndTheNextLinesGoOn) {
  ReaderFixture f;
  f.table.SetRows(TwoInterfaces());
  f.table.failWith = 50;
  EXPECT_EQ(f.Write(kEthernetIndex), InfoLinesEnd::kWritten);
  EXPECT_THAT(f.written, IsEmpty());
  EXPECT_EQ(f.table.ReadingsSince(), 13);  // every line still tries its own reading

  // Readings a test scripts one by one: the n-th (from 1) shows the interface with n thousand
  // bytes and n unicast packets received; the 7th, line 6's, fails.
  int readings = 0;
  auto read = [&readings](int /*line*/) -> std::shared_ptr<CInterfaces> {
    if (++readings == 7) return nullptr;
    auto reading = std::make_shared<CInterfaces>();
    auto record = std::make_shared<CInterface>();
    record->InterfaceIndex(kEthernetIndex);
    record->BytesReceived64(1000u * readings);
    record->UnicastPacketsReceived(readings);
    reading->Add(std::move(record));
    return reading;
  };
  Lines written;
  FakeLocale locale;
  EXPECT_EQ(WriteInfoLines(
                kEthernetIndex, read,
                [&](int line, const std::string& text) { written.emplace_back(line, text); },
                locale),
            InfoLinesEnd::kWritten);
  ASSERT_EQ(written.size(), 12u);
  EXPECT_THAT(written[4], Pair(4, "Bytes Received: 5,000"));
  EXPECT_THAT(written[6], Pair(7, "Unicast Packets Received: 8"));
  EXPECT_THAT(written, Not(Contains(Key(6))));
}

}  // namespace
}  // namespace lintrel
