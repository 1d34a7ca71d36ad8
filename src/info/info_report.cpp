// SPDX-License-Identifier: MIT
#include "info/info_report.h"

#include <cstdint>

#include "stats/interface_choice.h"
#include "text/cut_at_null.h"
#include "text/date_time_text.h"
#include "text/number_format.h"

namespace lintrel {
namespace {

constexpr std::string_view kGroupedPattern = "#,###,###,###,###";

std::string Plain(int32_t value) { return std::to_string(static_cast<uint32_t>(value)); }

// Exact below 2^53, some eight thousand terabytes.
std::string Grouped(uint64_t value, Locale& locale) {
  return FormatNumber(static_cast<double>(value), kGroupedPattern, locale.ThousandsSeparator(),
                      locale.DecimalSeparator());
}

}  // namespace

std::string InfoValue(int line, const CInterface& record, Locale& locale) {
  switch (line) {
    case 0: return CutAtNull(record.InterfaceDescription());
    case 1: return Grouped(record.Speed64(), locale);
    case 2: return record.AdapterAddress();
    case 3: return Plain(record.MaximumTransmissionUnit());
    case 4: return Grouped(record.BytesReceived64(), locale);
    case 5: return Grouped(record.BytesSent64(), locale);
    case 6: return GeneralDateTimeText(record.LastChange(), locale);
    case 7: return Plain(record.UnicastPacketsReceived());
    case 8: return Plain(record.UnicastPacketsSent());
    case 9: return Plain(record.NonunicastPacketsReceived());
    case 10: return Plain(record.NonunicastPacketsSent());
    case 11: return Plain(record.OperationalStatus());
    case 12: return Plain(record.UnknownProtocolPackets());
    default: return {};
  }
}

std::string InfoLine(int line, const CInterface& record, Locale& locale) {
  if (line < 0 || line >= kInfoLineCount) return {};
  return std::string(kInfoLabels[line]) + InfoValue(line, record, locale);
}

InfoLinesEnd WriteInfoLines(std::optional<int32_t> interfaceIndex, const InfoReading& read,
                            const InfoWriter& write, Locale& locale) {
  if (!interfaceIndex) {
    write(0, std::string(kNoInterfaceSelected));
    return InfoLinesEnd::kWritten;
  }
  for (int line = 0; line < kInfoLineCount; ++line) {
    const std::shared_ptr<CInterfaces> reading = read(line);
    if (!reading) continue;
    const int position = PositionOfIndex(*reading, *interfaceIndex);
    if (position == 0) return InfoLinesEnd::kInterfaceGone;
    write(line, InfoLine(line, *reading->Item(position), locale));
  }
  return InfoLinesEnd::kWritten;
}

}  // namespace lintrel
