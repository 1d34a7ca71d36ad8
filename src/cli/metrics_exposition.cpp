// SPDX-License-Identifier: MIT
#include "cli/metrics_exposition.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "text/ascii_text.h"
#include "text/cut_at_null.h"

namespace lintrel {
namespace {

constexpr std::string_view kOpenMetricsType = "application/openmetrics-text";

// A label value as both forms quote it: backslash, double quote and line feed escaped.
std::string Quoted(std::string_view value) {
  std::string quoted = "\"";
  for (const char c : value) {
    switch (c) {
      case '\\': quoted += "\\\\"; break;
      case '"': quoted += "\\\""; break;
      case '\n': quoted += "\\n"; break;
      default: quoted += c;
    }
  }
  return quoted + '"';
}

enum class Kind { kCounter, kGauge, kInfo };

// A metric family: its name without the suffixes the kind adds (_total, _info), and per
// interface its value, none where the reading has nothing to say.
struct Family {
  std::string_view name;
  Kind kind;
  std::string_view help;
  std::function<std::optional<std::string>(const CInterface&)> value;
};

std::optional<std::string> Whole(uint64_t value) { return std::to_string(value); }

// Bits a second as bytes a second, Prometheus's base unit: an eighth is exact in decimals.
std::string BytesOfBits(uint64_t bits) {
  static constexpr const char* kEighths[] = {"", ".125", ".25", ".375", ".5", ".625", ".75",
                                             ".875"};
  return std::to_string(bits / 8) + kEighths[bits % 8];
}

// The sample's name: the family's with the suffix its kind gives it in both forms.
std::string SampleName(const Family& family) {
  std::string name(family.name);
  if (family.kind == Kind::kCounter) name += "_total";
  if (family.kind == Kind::kInfo) name += "_info";
  return name;
}

// The classic text form names the family as its samples are named and has no info type;
// OpenMetrics names it without the suffix.
void WriteHeader(std::string& page, const Family& family, ExpositionFormat format) {
  const bool open = format == ExpositionFormat::kOpenMetrics;
  const std::string name = open ? std::string(family.name) : SampleName(family);
  const char* type = family.kind == Kind::kCounter ? "counter"
                     : family.kind == Kind::kInfo && open ? "info"
                                                          : "gauge";
  page += "# HELP " + name + ' ' + std::string(family.help) + '\n';
  page += "# TYPE " + name + ' ' + type + '\n';
}

std::string InterfaceLabel(const CInterface& record) {
  return "interface=" + Quoted(CutAtNull(record.InterfaceName()));
}

// Each interface's recorded bytes of today and this month, labelled as the usage database knows
// it (by name and hardware address: the interface may be gone from the table).
void WriteUsage(std::string& page, const std::vector<InterfaceUsage>& usage,
                ExpositionFormat format) {
  if (usage.empty()) return;
  using U = const InterfaceUsage&;
  const struct {
    Family family;
    uint64_t (*bytes)(U);
  } families[] = {
      {{"lintrel_usage_today_receive_bytes", Kind::kGauge,
        "Bytes received by the interface today (local time), as recorded.", {}},
       [](U u) { return u.today.received; }},
      {{"lintrel_usage_today_transmit_bytes", Kind::kGauge,
        "Bytes sent by the interface today (local time), as recorded.", {}},
       [](U u) { return u.today.sent; }},
      {{"lintrel_usage_month_receive_bytes", Kind::kGauge,
        "Bytes received by the interface this month (local time), as recorded.", {}},
       [](U u) { return u.thisMonth.received; }},
      {{"lintrel_usage_month_transmit_bytes", Kind::kGauge,
        "Bytes sent by the interface this month (local time), as recorded.", {}},
       [](U u) { return u.thisMonth.sent; }},
  };
  for (const auto& [family, bytes] : families) {
    WriteHeader(page, family, format);
    for (const InterfaceUsage& u : usage) {
      page += SampleName(family) + "{interface=" + Quoted(u.link.name) +
              ",address=" + Quoted(u.link.address) + "} " + std::to_string(bytes(u)) + '\n';
    }
  }
}

}  // namespace

ExpositionFormat FormatAskedFor(std::string_view accept) {
  return AsciiLower(accept).find(kOpenMetricsType) != std::string::npos
             ? ExpositionFormat::kOpenMetrics
             : ExpositionFormat::kPrometheusText;
}

std::string_view ContentTypeOf(ExpositionFormat format) {
  return format == ExpositionFormat::kOpenMetrics
             ? "application/openmetrics-text; version=1.0.0; charset=utf-8"
             : "text/plain; version=0.0.4; charset=utf-8";
}

std::vector<InterfaceUsage> UsageOfEachInterface(const std::vector<UsageTotal>& days,
                                                 int32_t today) {
  std::vector<InterfaceUsage> usage;
  for (const UsageTotal& day : days) {
    const bool known = std::any_of(usage.begin(), usage.end(),
                                   [&](const InterfaceUsage& u) { return u.link == day.link; });
    if (known) continue;
    const UsageSummary summary =
        SummariseUsage(days, today, [&](const UsageInterface& link) { return link == day.link; });
    usage.push_back({day.link, summary.today, summary.thisMonth});
  }
  return usage;
}

std::string WriteExposition(const CInterfaces& reading, std::string_view version,
                            ExpositionFormat format, const std::vector<InterfaceUsage>& usage) {
  using R = const CInterface&;
  const Family families[] = {
      {"lintrel_network_receive_bytes", Kind::kCounter, "Bytes received by the interface.",
       [](R r) { return Whole(r.BytesReceived64()); }},
      {"lintrel_network_transmit_bytes", Kind::kCounter, "Bytes sent by the interface.",
       [](R r) { return Whole(r.BytesSent64()); }},
      {"lintrel_network_receive_packets", Kind::kCounter,
       "Packets received by the interface, unicast and not.",
       [](R r) { return Whole(r.PacketsReceived64()); }},
      {"lintrel_network_transmit_packets", Kind::kCounter,
       "Packets sent by the interface, unicast and not.",
       [](R r) { return Whole(r.PacketsSent64()); }},
      {"lintrel_network_receive_errors", Kind::kCounter,
       "Received packets the interface dropped as faulty.",
       [](R r) { return Whole(r.IncomingErrors64()); }},
      {"lintrel_network_transmit_errors", Kind::kCounter,
       "Packets the interface could not send for an error.",
       [](R r) { return Whole(r.OutgoingErrors64()); }},
      {"lintrel_network_receive_discards", Kind::kCounter,
       "Received packets discarded without an error, for example for want of room.",
       [](R r) { return Whole(r.DiscardedIncoming64()); }},
      {"lintrel_network_transmit_discards", Kind::kCounter,
       "Packets to send discarded without an error, for example for want of room.",
       [](R r) { return Whole(r.DiscardedOutgoing64()); }},
      {"lintrel_network_speed_bytes", Kind::kGauge,
       "The link's speed in bytes a second; absent while the link does not know it.",
       [](R r) -> std::optional<std::string> {
         if (r.Speed64() == 0) return std::nullopt;
         return BytesOfBits(r.Speed64());
       }},
      {"lintrel_network_up", Kind::kGauge,
       "1 while the interface is operational (can pass packets), else 0.",
       [](R r) -> std::optional<std::string> {
         // Windows' numbering: 4 connected, 5 operational.
         return r.OperationalStatus() == 4 || r.OperationalStatus() == 5 ? "1" : "0";
       }},
  };

  std::string page;
  const Family build{"lintrel_build", Kind::kInfo, "The version of Lintrel that serves these.", {}};
  WriteHeader(page, build, format);
  page += SampleName(build) + "{version=" + Quoted(version) + "} 1\n";

  const Family about{"lintrel_network_interface", Kind::kInfo,
                     "The interface's hardware address and description.", {}};
  WriteHeader(page, about, format);
  for (const auto& record : reading) {
    page += SampleName(about) + '{' + InterfaceLabel(*record) +
            ",address=" + Quoted(record->AdapterAddress()) +
            ",description=" + Quoted(CutAtNull(record->InterfaceDescription())) + "} 1\n";
  }

  for (const Family& family : families) {
    WriteHeader(page, family, format);
    for (const auto& record : reading) {
      const std::optional<std::string> value = family.value(*record);
      if (!value) continue;
      page += SampleName(family) + '{' + InterfaceLabel(*record) + "} " + *value + '\n';
    }
  }
  WriteUsage(page, usage, format);
  if (format == ExpositionFormat::kOpenMetrics) page += "# EOF\n";
  return page;
}

}  // namespace lintrel
