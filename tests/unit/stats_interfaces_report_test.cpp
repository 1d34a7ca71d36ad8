// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "stats/CInterfaces.h"
#include "stats/interfaces_report.h"

namespace lintrel {
namespace {

// A record as a busy Ethernet link reads after a few gigabytes: 32-bit counters past 2^31 are
// negative, and the 64-bit count is past 2^32. A 10 Gb/s link: its 32-bit speed stops at
// 4,294,967,295, the 64-bit one is whole.
std::shared_ptr<CInterface> BusyEthernet() {
  auto r = std::make_shared<CInterface>();
  r->InterfaceName("eth0" + std::string(252, '\0'));
  r->InterfaceIndex(2);
  r->InterfaceType(6);
  r->Speed(-1);
  r->Speed64(10000000000);
  r->AdapterAddress("02-0A-00-05-FF-10");
  r->AdminStatus(1);
  r->OperationalStatus(5);
  r->LastChange(36526.5);
  r->OctetsReceived(-1294967296);  // 3,000,000,000
  r->UnicastPacketsReceived(-1);   // 4,294,967,295
  r->MaximumTransmissionUnit(1500);
  r->NonunicastPacketsReceived(3);
  r->DiscardedIncomingPackets(4);
  r->IncomingErrors(5);
  r->UnknownProtocolPackets(6);
  r->OctetsSent(7);
  r->UnicastPacketsSent(8);
  r->NonunicastPacketsSent(9);
  r->DiscardedOutgoingPackets(10);
  r->OutgoingErrors(11);
  r->OutputQueueLength(1000);
  r->InterfaceDescription(std::string("Intel \"PRO\"\0", 12));
  r->BytesReceived64(7294967296);  // its low 32 bits are the 3,000,000,000 above
  r->BytesSent64(7);
  r->OctetsAre64Bit(true);
  return r;
}

std::shared_ptr<CInterface> QuietLoopback() {
  auto r = std::make_shared<CInterface>();
  r->InterfaceName("lo");
  r->InterfaceIndex(1);
  r->InterfaceType(24);
  r->MaximumTransmissionUnit(65536);
  r->Speed(2500000);
  r->Speed64(2500000);
  r->AdminStatus(2);
  r->OperationalStatus(2);
  r->InterfaceDescription("Loopback \xC3\xA9");
  return r;
}

TEST(InterfacesJson, GivesEveryPropertyUnsignedWithIsoDateAndEscapedTextsEndingAtTheirNul) {
  CInterfaces reading;
  reading.Add(QuietLoopback());
  reading.Add(BusyEthernet());

  const std::string json = InterfacesJson(reading);
  EXPECT_EQ(json.substr(json.find("\n  {\"Position\": 2")),
            "\n"
            "  {\"Position\": 2, \"InterfaceName\": \"eth0\", \"InterfaceIndex\": 2, "
            "\"InterfaceType\": 6, \"Speed\": 10000000000, \"AdapterAddress\": \"02-0A-00-05-FF-10\", "
            "\"AdminStatus\": 1, \"OperationalStatus\": 5, "
            "\"LastChange\": \"2000-01-01T12:00:00\", \"OctetsReceived\": 3000000000, "
            "\"UnicastPacketsReceived\": 4294967295, \"MaximumTransmissionUnit\": 1500, "
            "\"NonunicastPacketsReceived\": 3, \"DiscardedIncomingPackets\": 4, "
            "\"IncomingErrors\": 5, \"UnknownProtocolPackets\": 6, \"OctetsSent\": 7, "
            "\"UnicastPacketsSent\": 8, \"NonunicastPacketsSent\": 9, "
            "\"DiscardedOutgoingPackets\": 10, \"OutgoingErrors\": 11, "
            "\"OutputQueueLength\": 1000, "
            "\"InterfaceDescription\": \"Intel \\\"PRO\\\"\", "
            "\"BytesReceived\": 7294967296, \"BytesSent\": 7}\n"
            "]\n");
  EXPECT_EQ(json.substr(0, json.find(", \"InterfaceIndex\"")),
            "[\n  {\"Position\": 1, \"InterfaceName\": \"lo\"");
  EXPECT_EQ(InterfacesJson(CInterfaces()), "[]\n");
}

TEST(InterfacesJson, TextsEndBeforeTheirFirstNulAndLoseTheBlanksThatPadThem) {
  const struct {
    std::string text;
    const char* json;
  } cases[] = {
      {std::string("lo\0", 3), "\"lo\""},
      {std::string("eth0\0stale bytes\0\0", 19), "\"eth0\""},
      {"padded   ", "\"padded\""},
      {std::string("padded  \0", 9), "\"padded\""},
      {"  leading kept", "\"  leading kept\""},
      {std::string("\0", 1), "\"\""},
  };
  for (const auto& c : cases) {
    CInterfaces reading;
    auto record = std::make_shared<CInterface>();
    record->InterfaceName(c.text);
    record->InterfaceDescription(c.text);
    reading.Add(std::move(record));
    const std::string json = InterfacesJson(reading);
    EXPECT_NE(json.find(std::string("\"InterfaceName\": ") + c.json + ","), std::string::npos)
        << json;
    EXPECT_NE(json.find(std::string("\"InterfaceDescription\": ") + c.json + ","),
              std::string::npos)
        << json;
  }
}

TEST(JsonString, EscapesWhatJsonRequiresAndRepairsMalformedUtf8) {
  const struct {
    std::string text;
    const char* json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},
      {"bad \xE9 byte", "\"bad \xEF\xBF\xBD byte\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json);
}

TEST(IsoDateTime, CountsDaysFrom1899WithTheFractionAsTimeOfDay) {
  const struct {
    double date;
    const char* text;
  } cases[] = {
      {0.0, "1899-12-30T00:00:00"},
      {36526.0, "2000-01-01T00:00:00"},
      {36526.75, "2000-01-01T18:00:00"},
      {-657434.0, "0100-01-01T00:00:00"},
      {2958465.0, "9999-12-31T00:00:00"},
      {-1.0, "1899-12-29T00:00:00"},
      {-1.25, "1899-12-29T06:00:00"},       // OLE: the fraction is the time of that day
      {0.999999999, "1899-12-31T00:00:00"},  // rounds to the second, into the next day
      {60.0, "1900-02-28T00:00:00"},         // 1900 was no leap year
  };
  for (const auto& c : cases) EXPECT_EQ(IsoDateTime(c.date), c.text) << c.date;
}

TEST(InterfacesTable, LinesUpOneRecordALineWith64BitBytesUnsignedPacketsAndReadableStates) {
  CInterfaces reading;
  reading.Add(QuietLoopback());
  auto ethernet = BusyEthernet();
  ethernet->InterfaceIndex(7);  // indexes with gaps: the position counts on regardless
  reading.Add(std::move(ethernet));

  EXPECT_EQ(InterfacesTable(reading),
            "#  Index  Description  Type        MTU      Speed  Address            Admin  Oper"
            "            Bytes in  Packets in  Bytes out  Packets out\n"
            "1      1  Loopback \xC3\xA9   loopback  65536  2500 kb/s  -                  down   "
            "disconnected           0           0          0            0\n"
            "2      7  Intel \"PRO\"  ethernet   1500    10 Gb/s  02-0A-00-05-FF-10  up     "
            "operational   7294967296  4294967298          7           17\n");
}

// A link's name and alias are anyone's bytes: nothing in them may reach the terminal as a
// control, and nothing may split a line of the table.
TEST(TerminalText, EscapesEveryControlAndRepairsMalformedUtf8) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"eth0", "eth0"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"back\\slash", "back\\slash"},
      {"\x1b]0;PWNED\a\x1b[2J", "\\x1b]0;PWNED\\x07\\x1b[2J"},
      {"one\r\ntwo\tthree", "one\\r\\ntwo\\tthree"},
      {std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
      // C1 controls, CSI (U+009B) among them, as UTF-8: terminals take them as ESC sequences.
      {"\xC2\x80 \xC2\x9B" "2J \xC2\x9F \xC2\xA0", "\\u0080 \\u009b2J \\u009f \xC2\xA0"},
      // Malformed: a stray continuation, a lone lead byte, an overlong ESC, a surrogate.
      {"\x80\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a\xC3", "a\xEF\xBF\xBD"},
      {"\xC0\x9B", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalText(c.text), c.shown) << c.shown;
}

TEST(InterfacesTable, ShowsADescriptionWithControlsEscapedOnItsOwnLine) {
  CInterfaces reading;
  auto hostile = QuietLoopback();
  hostile->InterfaceDescription("\x1b]0;PWNED\a\r\nfake\xFF");
  reading.Add(std::move(hostile));
  const std::string table = InterfacesTable(reading);
  EXPECT_EQ(table.find('\x1b'), std::string::npos);
  EXPECT_EQ(table.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2) << table;
  EXPECT_NE(table.find("1      1  \\x1b]0;PWNED\\x07\\r\\nfake\xEF\xBF\xBD  loopback"),
            std::string::npos)
      << table;
}

TEST(ReadingErrorText, SaysTheNumberWhatItMeansAndTheSystemsOwnWordsWhenItGaveAny) {
  const struct {
    uint32_t error;
    const char* words;
    const char* text;
  } cases[] = {
      {50, "", "error 50, the system gives no interface table to this program"},
      {50, "netlink socket: Too many open files",
       "error 50, the system gives no interface table to this program: netlink socket: Too many "
       "open files"},
      {122, "", "error 122, the table kept growing while it was read"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadingErrorText(c.error, c.words), c.text) << c.words;
}

}  // namespace
}  // namespace lintrel
