// SPDX-License-Identifier: MIT
// The metrics page of lintrel-cli serve: what a reading of the fake table becomes in both forms,
// what each request gets, and the reading the scrapers of one second share.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fake/fake_locale.h"
#include "fake/if_table_builder.h"
#include "stats/CIpHelper.h"
#include "cli/metrics_exposition.h"
#include "cli/metrics_page.h"
#include "cli/shared_reading.h"

namespace lintrel {
namespace {

using fake::FakeInterfaceTable;
using fake::IfRowFields;
using std::chrono::milliseconds;

constexpr const char* kPrometheusAccept =
    "application/openmetrics-text;version=1.0.0,application/openmetrics-text;version=0.0.1;"
    "q=0.75,text/plain;version=0.0.4;q=0.5,*/*;q=0.1";

// An Ethernet link past 4 GiB received and past 2^32 packets: its 64-bit counts, with 32-bit
// packet counts past 2^31 (that the record keeps as negative numbers) and their sum past 2^32.
IfRowFields BusyEthernet() {
  IfRowFields row = fake::Row64("Intel PRO/1000", 2, 7294967296, 1234);
  row.octets64->inPackets = 8589934597;
  row.name = "eth0";
  row.physAddr = {0x02, 0x0A, 0x00, 0x05, 0xFF, 0x10};
  row.speed = 1000000000;
  row.operStatus = 5;
  row.inUcastPkts = 4000000000;
  row.inNUcastPkts = 500000000;
  row.outUcastPkts = 7;
  row.outNUcastPkts = 1;
  row.inErrors = 3;
  row.outErrors = 4;
  row.inDiscards = 5;
  row.outDiscards = 6;
  return row;
}

class MetricsPageTest : public ::testing::Test {
 protected:
  std::string Page(const std::vector<IfRowFields>& rows, ExpositionFormat format) {
    table.SetRows(rows);
    return WriteExposition(*helper.Interfaces(), "1.2.3", format);
  }

  FakeInterfaceTable table;
  FakeLocale locale;
  CIpHelper helper{table, locale};
};

TEST_F(MetricsPageTest, TheClassicTextFormNamesEveryFamilyAsItsSamples) {
  EXPECT_EQ(Page({BusyEthernet()}, ExpositionFormat::kPrometheusText),
            "# HELP lintrel_build_info The version of Lintrel that serves these.\n"
            "# TYPE lintrel_build_info gauge\n"
            "lintrel_build_info{version=\"1.2.3\"} 1\n"
            "# HELP lintrel_network_interface_info The interface's hardware address and "
            "description.\n"
            "# TYPE lintrel_network_interface_info gauge\n"
            "lintrel_network_interface_info{interface=\"eth0\",address=\"02-0A-00-05-FF-10\","
            "description=\"Intel PRO/1000\"} 1\n"
            "# HELP lintrel_network_receive_bytes_total Bytes received by the interface.\n"
            "# TYPE lintrel_network_receive_bytes_total counter\n"
            "lintrel_network_receive_bytes_total{interface=\"eth0\"} 7294967296\n"
            "# HELP lintrel_network_transmit_bytes_total Bytes sent by the interface.\n"
            "# TYPE lintrel_network_transmit_bytes_total counter\n"
            "lintrel_network_transmit_bytes_total{interface=\"eth0\"} 1234\n"
            "# HELP lintrel_network_receive_packets_total Packets received by the interface, "
            "unicast and not.\n"
            "# TYPE lintrel_network_receive_packets_total counter\n"
            "lintrel_network_receive_packets_total{interface=\"eth0\"} 8589934597\n"
            "# HELP lintrel_network_transmit_packets_total Packets sent by the interface, "
            "unicast and not.\n"
            "# TYPE lintrel_network_transmit_packets_total counter\n"
            "lintrel_network_transmit_packets_total{interface=\"eth0\"} 8\n"
            "# HELP lintrel_network_receive_errors_total Received packets the interface dropped "
            "as faulty.\n"
            "# TYPE lintrel_network_receive_errors_total counter\n"
            "lintrel_network_receive_errors_total{interface=\"eth0\"} 3\n"
            "# HELP lintrel_network_transmit_errors_total Packets the interface could not send "
            "for an error.\n"
            "# TYPE lintrel_network_transmit_errors_total counter\n"
            "lintrel_network_transmit_errors_total{interface=\"eth0\"} 4\n"
            "# HELP lintrel_network_receive_discards_total Received packets discarded without an "
            "error, for example for want of room.\n"
            "# TYPE lintrel_network_receive_discards_total counter\n"
            "lintrel_network_receive_discards_total{interface=\"eth0\"} 5\n"
            "# HELP lintrel_network_transmit_discards_total Packets to send discarded without an "
            "error, for example for want of room.\n"
            "# TYPE lintrel_network_transmit_discards_total counter\n"
            "lintrel_network_transmit_discards_total{interface=\"eth0\"} 6\n"
            "# HELP lintrel_network_speed_bytes The link's speed in bytes a second; absent while "
            "the link does not know it.\n"
            "# TYPE lintrel_network_speed_bytes gauge\n"
            "lintrel_network_speed_bytes{interface=\"eth0\"} 125000000\n"
            "# HELP lintrel_network_up 1 while the interface is operational (can pass packets), "
            "else 0.\n"
            "# TYPE lintrel_network_up gauge\n"
            "lintrel_network_up{interface=\"eth0\"} 1\n");
}

TEST_F(MetricsPageTest, OpenMetricsNamesTheFamiliesWithoutTheirSuffixesAndEnds) {
  const std::string page = Page({BusyEthernet()}, ExpositionFormat::kOpenMetrics);
  for (const char* line : {
           "# TYPE lintrel_build info\n",
           "lintrel_build_info{version=\"1.2.3\"} 1\n",
           "# TYPE lintrel_network_interface info\n",
           "# HELP lintrel_network_receive_bytes Bytes received by the interface.\n",
           "# TYPE lintrel_network_receive_bytes counter\n",
           "lintrel_network_receive_bytes_total{interface=\"eth0\"} 7294967296\n",
           "# TYPE lintrel_network_up gauge\n",
       }) {
    EXPECT_NE(page.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(page.find("_total counter"), std::string::npos);
  EXPECT_TRUE(page.ends_with("\n# EOF\n"));
}

TEST_F(MetricsPageTest, LabelValuesEscapeBackslashQuoteAndLineFeed) {
  const struct {
    const char* name;
    const char* label;
  } cases[] = {
      {"plain", "interface=\"plain\""},
      {"back\\slash", "interface=\"back\\\\slash\""},
      {"say \"hi\"", "interface=\"say \\\"hi\\\"\""},
      {"two\nlines", "interface=\"two\\nlines\""},
      {"\\\"\n", "interface=\"\\\\\\\"\\n\""},
      {"caf\xC3\xA9", "interface=\"caf\xC3\xA9\""},  // UTF-8 passes as it is
  };
  for (const auto& c : cases) {
    IfRowFields row = BusyEthernet();
    row.name = c.name;
    row.descr = c.name;
    const std::string page = Page({row}, ExpositionFormat::kPrometheusText);
    const std::string counter = "lintrel_network_receive_bytes_total{" + std::string(c.label) + "}";
    EXPECT_NE(page.find(counter), std::string::npos) << c.name;
    const std::string description = c.label + std::string("interface=").size();
    EXPECT_NE(page.find(",description=" + description + "} 1\n"), std::string::npos) << c.name;
  }
}

TEST_F(MetricsPageTest, CountersAreUnsignedAndSpeedAndStatusAsTheLinkHasThem) {
  // A platform without 64-bit counters: the 32-bit ones past 2^31, unsigned.
  IfRowFields old = BusyEthernet();
  old.name = "old";
  old.octets64.reset();
  old.inOctets = 4294967295u;
  old.speed = 0;
  old.operStatus = 2;  // disconnected
  const std::string page = Page({old}, ExpositionFormat::kPrometheusText);
  EXPECT_NE(page.find("lintrel_network_receive_bytes_total{interface=\"old\"} 4294967295\n"),
            std::string::npos);
  // Its two packet counts, each unsigned, added up past 2^32.
  EXPECT_NE(page.find("lintrel_network_receive_packets_total{interface=\"old\"} 4500000000\n"),
            std::string::npos);
  EXPECT_EQ(page.find("lintrel_network_speed_bytes{"), std::string::npos);
  EXPECT_NE(page.find("lintrel_network_up{interface=\"old\"} 0\n"), std::string::npos);
}

// Today's and this month's recorded bytes of each interface the usage database knows, gone ones
// too, as gauges; none at all where nothing is recorded.
TEST_F(MetricsPageTest, TheUsageRecordedTodayAndThisMonthIsGivenPerInterface) {
  const UsageInterface eth{"eth0", "02-0A-00-05-FF-10"}, gone{"usb0", ""};
  constexpr int32_t kToday = 20454;  // 1 January 2026, days since 1970
  const std::vector<UsageTotal> days = {{eth, kToday - 1, 100, 10},  // 31 December: last month
                                        {eth, kToday, 5000, 600},
                                        {gone, kToday, 7, 8}};
  const std::vector<InterfaceUsage> usage = UsageOfEachInterface(days, kToday);
  ASSERT_EQ(usage.size(), 2u);
  table.SetRows({BusyEthernet()});
  const std::string page =
      WriteExposition(*helper.Interfaces(), "1.2.3", ExpositionFormat::kPrometheusText, usage);
  for (const char* line :
       {"# TYPE lintrel_usage_today_receive_bytes gauge\n",
        "lintrel_usage_today_receive_bytes{interface=\"eth0\",address=\"02-0A-00-05-FF-10\"} 5000\n",
        "lintrel_usage_today_transmit_bytes{interface=\"eth0\",address=\"02-0A-00-05-FF-10\"} 600\n",
        "lintrel_usage_month_receive_bytes{interface=\"eth0\",address=\"02-0A-00-05-FF-10\"} 5000\n",
        "lintrel_usage_today_receive_bytes{interface=\"usb0\",address=\"\"} 7\n",
        "lintrel_usage_month_transmit_bytes{interface=\"usb0\",address=\"\"} 8\n"}) {
    EXPECT_NE(page.find(line), std::string::npos) << line << page;
  }
  EXPECT_EQ(Page({BusyEthernet()}, ExpositionFormat::kPrometheusText).find("lintrel_usage_"),
            std::string::npos);
}

TEST_F(MetricsPageTest, SpeedsInBytesKeepTheirEighths) {
  const struct {
    uint64_t bits;
    const char* bytes;
  } cases[] = {{8, "1"},
               {10000000, "1250000"},
               {4294967295u, "536870911.875"},
               {3, "0.375"},
               {10000000000, "1250000000"},  // a 10 Gb/s link, past the row's 32 bits
               {100000000003, "12500000000.375"}};
  for (const auto& c : cases) {
    IfRowFields row = BusyEthernet();
    row.speed = static_cast<uint32_t>(std::min<uint64_t>(c.bits, 4294967295u));
    row.octets64->speed = c.bits;
    EXPECT_NE(Page({row}, ExpositionFormat::kPrometheusText)
                  .find("lintrel_network_speed_bytes{interface=\"eth0\"} " +
                        std::string(c.bytes) + "\n"),
              std::string::npos)
        << c.bits;
  }
}

TEST(MetricsFormat, OpenMetricsOnlyWhenTheAcceptHeaderNamesIt) {
  EXPECT_EQ(FormatAskedFor(kPrometheusAccept), ExpositionFormat::kOpenMetrics);
  EXPECT_EQ(FormatAskedFor("Application/OpenMetrics-Text"), ExpositionFormat::kOpenMetrics);
  EXPECT_EQ(FormatAskedFor(""), ExpositionFormat::kPrometheusText);
  EXPECT_EQ(FormatAskedFor("text/plain;version=0.0.4"), ExpositionFormat::kPrometheusText);
  EXPECT_EQ(FormatAskedFor("*/*"), ExpositionFormat::kPrometheusText);
}

TEST_F(MetricsPageTest, EachRequestGetsItsAnswer) {
  table.SetRows({BusyEthernet()});
  const Reading reading{helper.Interfaces()};
  const Reading failed{nullptr, 50};
  const struct {
    HttpRequest request;
    const Reading& reading;
    int status;
    std::string contentType;
    std::string allow;
    std::string bodyHas;
  } cases[] = {
      {{"GET", "/metrics", ""}, reading, 200, "text/plain; version=0.0.4; charset=utf-8", "",
       "lintrel_network_receive_bytes_total{interface=\"eth0\"} 7294967296\n"},
      {{"HEAD", "/metrics", ""}, reading, 200, "text/plain; version=0.0.4; charset=utf-8", "",
       "lintrel_build_info"},
      {{"GET", "/metrics", kPrometheusAccept}, reading, 200,
       "application/openmetrics-text; version=1.0.0; charset=utf-8", "", "# EOF\n"},
      {{"GET", "/", ""}, reading, 404, "text/plain; charset=utf-8", "", "/metrics"},
      {{"GET", "/metrics/", ""}, reading, 404, "text/plain; charset=utf-8", "", "/metrics"},
      {{"GET", "/../etc/passwd", ""}, reading, 404, "text/plain; charset=utf-8", "", "/metrics"},
      {{"POST", "/metrics", ""}, reading, 405, "text/plain; charset=utf-8", "GET, HEAD", "GET"},
      {{"DELETE", "/metrics", ""}, reading, 405, "text/plain; charset=utf-8", "GET, HEAD", "GET"},
      {{"POST", "/other", ""}, reading, 404, "text/plain; charset=utf-8", "", "/metrics"},
      // A reading that failed: the scraper marks the target down, and the cause is told.
      {{"GET", "/metrics", ""}, failed, 503, "text/plain; charset=utf-8", "",
       "could not be read (error 50, the system gives no interface table to this program)"},
  };
  for (const auto& c : cases) {
    const HttpAnswer answer = AnswerRequest(c.request, c.reading, "1.2.3");
    SCOPED_TRACE(c.request.method + " " + c.request.path);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.contentType, c.contentType);
    EXPECT_EQ(answer.allow, c.allow);
    EXPECT_NE(answer.body.find(c.bodyHas), std::string::npos) << answer.body;
  }
}

TEST_F(MetricsPageTest, OnlyARequestForThePageTakesAReading) {
  EXPECT_TRUE(AsksForMetrics({"GET", "/metrics", ""}));
  EXPECT_TRUE(AsksForMetrics({"HEAD", "/metrics", ""}));
  EXPECT_FALSE(AsksForMetrics({"POST", "/metrics", ""}));
  EXPECT_FALSE(AsksForMetrics({"GET", "/", ""}));
}

class SharedReadingTest : public MetricsPageTest {
 protected:
  size_t Readings() const { return static_cast<size_t>(table.ReadingsSince()); }

  SharedReading shared{helper};
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

TEST_F(SharedReadingTest, TheScrapersOfHalfASecondShareOneReading) {
  table.SetRows({BusyEthernet()});
  const Reading first = shared.At(start);
  EXPECT_EQ(shared.At(start + milliseconds(499)).interfaces, first.interfaces);
  // One that asked before the reading it waited for was taken gets that one.
  EXPECT_EQ(shared.At(start - milliseconds(5)).interfaces, first.interfaces);
  EXPECT_EQ(Readings(), 1u);
  const Reading next = shared.At(start + milliseconds(500));
  EXPECT_NE(next.interfaces, first.interfaces);
  EXPECT_EQ(Readings(), 2u);
}

TEST_F(SharedReadingTest, AFailedReadingIsSharedAsOneAndTheNextHalfSecondTriesAgain) {
  table.SetRows({BusyEthernet()});
  table.failWith = 50;
  EXPECT_EQ(shared.At(start).interfaces, nullptr);
  EXPECT_EQ(shared.At(start + milliseconds(400)).error, 50u);
  table.failWith.reset();
  EXPECT_NE(shared.At(start + milliseconds(500)).interfaces, nullptr);
}

TEST_F(SharedReadingTest, ManyThreadsAtOnceReadTheTableOnce) {
  table.SetRows({BusyEthernet()});
  std::atomic<int> withCounters{0};
  std::vector<std::thread> scrapers;
  for (int i = 0; i < 16; ++i) {
    scrapers.emplace_back([&] {
      if (shared.At(start).interfaces->Count() == 1) ++withCounters;
    });
  }
  for (std::thread& scraper : scrapers) scraper.join();
  EXPECT_EQ(withCounters, 16);
  EXPECT_EQ(Readings(), 1u);
}

}  // namespace
}  // namespace lintrel
