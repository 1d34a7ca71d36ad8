// SPDX-License-Identifier: MIT
#include "stats/interfaces_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "stats/CIpHelper.h"
#include "stats/wide_text.h"
#include "text/cut_at_null.h"
#include "text/ole_date.h"

namespace lintrel {
namespace {

uint32_t Unsigned(int32_t value) { return static_cast<uint32_t>(value); }

std::string Number(uint64_t value) { return std::to_string(value); }

std::string TypeText(int32_t type) {
  switch (type) {
    case 1: return "other";
    case 6: return "ethernet";
    case 23: return "ppp";
    case 24: return "loopback";
    case 71: return "wireless";
    case 131: return "tunnel";
    default: return Number(Unsigned(type));
  }
}

std::string AdminText(int32_t status) {
  switch (status) {
    case 1: return "up";
    case 2: return "down";
    case 3: return "testing";
    default: return Number(Unsigned(status));
  }
}

// Windows' numbering of MIB_IFROW's operational status.
std::string OperText(int32_t status) {
  switch (status) {
    case 0: return "non-operational";
    case 1: return "unreachable";
    case 2: return "disconnected";
    case 3: return "connecting";
    case 4: return "connected";
    case 5: return "operational";
    default: return Number(Unsigned(status));
  }
}

// The largest unit that shows the speed exactly: "10 Gb/s", "2500 Mb/s"; "-" when unknown.
std::string SpeedText(uint64_t bps) {
  if (bps == 0) return "-";
  const struct {
    uint64_t size;
    const char* name;
  } units[] = {{1000000000u, "Gb/s"}, {1000000u, "Mb/s"}, {1000u, "kb/s"}, {1u, "b/s"}};
  for (const auto& unit : units) {
    if (bps % unit.size == 0) return Number(bps / unit.size) + " " + unit.name;
  }
  return {};
}

// A record's text as a script wants it: up to its first NUL (where the platform's C string
// ends), without the blanks that pad it.
std::string TextField(const std::string& text) {
  std::string field = CutAtNull(text);
  field.erase(field.find_last_not_of(' ') + 1);
  return field;
}

}  // namespace

std::string InterfacesTable(const CInterfaces& reading) {
  enum Align { kLeft, kRight };
  const struct {
    const char* heading;
    Align align;
  } columns[] = {
      {"#", kRight},        {"Index", kRight},      {"Description", kLeft}, {"Type", kLeft},
      {"MTU", kRight},
      {"Speed", kRight},    {"Address", kLeft},     {"Admin", kLeft},      {"Oper", kLeft},
      {"Bytes in", kRight}, {"Packets in", kRight}, {"Bytes out", kRight}, {"Packets out", kRight},
  };
  constexpr size_t kColumns = std::size(columns);

  std::vector<std::vector<std::string>> lines;
  lines.emplace_back();
  for (const auto& column : columns) lines.back().push_back(column.heading);
  int position = 0;
  for (const auto& record : reading) {
    const uint64_t packetsIn = uint64_t{Unsigned(record->UnicastPacketsReceived())} +
                               Unsigned(record->NonunicastPacketsReceived());
    const uint64_t packetsOut = uint64_t{Unsigned(record->UnicastPacketsSent())} +
                                Unsigned(record->NonunicastPacketsSent());
    lines.push_back({
        std::to_string(++position),
        Number(Unsigned(record->InterfaceIndex())),
        // The one text of the table that anyone may have written.
        TerminalText(CutAtNull(record->InterfaceDescription())),
        TypeText(record->InterfaceType()),
        Number(Unsigned(record->MaximumTransmissionUnit())),
        SpeedText(record->Speed64()),
        record->AdapterAddress().empty() ? "-" : record->AdapterAddress(),
        AdminText(record->AdminStatus()),
        OperText(record->OperationalStatus()),
        Number(record->BytesReceived64()),
        Number(packetsIn),
        Number(record->BytesSent64()),
        Number(packetsOut),
    });
  }

  // Widths in characters, so that UTF-8 descriptions line up too.
  auto width = [](const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  };
  size_t widths[kColumns] = {};
  for (const auto& line : lines) {
    for (size_t i = 0; i < kColumns; ++i) widths[i] = std::max(widths[i], width(line[i]));
  }
  std::string text;
  for (const auto& line : lines) {
    std::string row;
    for (size_t i = 0; i < kColumns; ++i) {
      const std::string padding(widths[i] - width(line[i]), ' ');
      if (i > 0) row += "  ";
      row += columns[i].align == kRight ? padding + line[i] : line[i] + padding;
    }
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + '\n';
  }
  return text;
}

std::string InterfacesJson(const CInterfaces& reading) {
  std::string text = "[";
  bool first = true;
  int position = 0;
  for (const auto& r : reading) {
    auto number = [](int32_t value) { return Number(Unsigned(value)); };
    const std::pair<const char*, std::string> fields[] = {
        {"Position", std::to_string(++position)},
        {"InterfaceName", JsonString(TextField(r->InterfaceName()))},
        {"InterfaceIndex", number(r->InterfaceIndex())},
        {"InterfaceType", number(r->InterfaceType())},
        {"Speed", Number(r->Speed64())},
        {"AdapterAddress", JsonString(r->AdapterAddress())},
        {"AdminStatus", number(r->AdminStatus())},
        {"OperationalStatus", number(r->OperationalStatus())},
        {"LastChange", JsonString(IsoDateTime(r->LastChange()))},
        {"OctetsReceived", number(r->OctetsReceived())},
        {"UnicastPacketsReceived", number(r->UnicastPacketsReceived())},
        {"MaximumTransmissionUnit", number(r->MaximumTransmissionUnit())},
        {"NonunicastPacketsReceived", number(r->NonunicastPacketsReceived())},
        {"DiscardedIncomingPackets", number(r->DiscardedIncomingPackets())},
        {"IncomingErrors", number(r->IncomingErrors())},
        {"UnknownProtocolPackets", number(r->UnknownProtocolPackets())},
        {"OctetsSent", number(r->OctetsSent())},
        {"UnicastPacketsSent", number(r->UnicastPacketsSent())},
        {"NonunicastPacketsSent", number(r->NonunicastPacketsSent())},
        {"DiscardedOutgoingPackets", number(r->DiscardedOutgoingPackets())},
        {"OutgoingErrors", number(r->OutgoingErrors())},
        {"OutputQueueLength", number(r->OutputQueueLength())},
        {"InterfaceDescription", JsonString(TextField(r->InterfaceDescription()))},
        {"BytesReceived", Number(r->BytesReceived64())},
        {"BytesSent", Number(r->BytesSent64())},
    };
    text += first ? "\n  {" : ",\n  {";
    first = false;
    for (size_t i = 0; i < std::size(fields); ++i) {
      text += (i == 0 ? "" : ", ") + JsonString(fields[i].first) + ": " + fields[i].second;
    }
    text += '}';
  }
  text += first ? "]\n" : "\n]\n";
  return text;
}

std::string ReadingErrorText(uint32_t error, const std::string& systemWords) {
  const char* cause = "a system error";
  switch (error) {
    case 5: cause = "access denied"; break;
    case CIpHelper::kNotEnoughMemory: cause = "not enough memory for the table"; break;
    case CIpHelper::kInvalidData: cause = "the table came back malformed"; break;
    case InterfaceTableService::kNotSupported:
      cause = "the system gives no interface table to this program";
      break;
    case 87: cause = "an invalid parameter"; break;
    case InterfaceTableService::kInsufficientBuffer:
      cause = "the table kept growing while it was read";
      break;
  }
  std::string text = "error " + std::to_string(error) + ", " + cause;
  if (!systemWords.empty()) text += ": " + systemWords;
  return text;
}

std::string IsoDateTime(double oleDate) {
  const OleDateParts parts = SplitOleDate(oleDate);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", parts.year, parts.month,
                parts.day, parts.hour, parts.minute, parts.second);
  return text;
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : ValidUtf8(text)) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\b': quoted += "\\b"; break;
      case '\f': quoted += "\\f"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          quoted += escape;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + '"';
}

std::string TerminalText(std::string_view text) {
  const std::string valid = ValidUtf8(text);
  std::string shown;
  shown.reserve(valid.size());
  for (size_t at = 0; at < valid.size(); ++at) {
    const auto byte = static_cast<unsigned char>(valid[at]);
    const auto next = at + 1 < valid.size() ? static_cast<unsigned char>(valid[at + 1]) : 0u;
    char escape[8];
    switch (byte) {
      case '\t': shown += "\\t"; continue;
      case '\n': shown += "\\n"; continue;
      case '\r': shown += "\\r"; continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(byte));
      shown += escape;
    } else if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {
      // U+0080 to U+009F, whose second byte is the code point itself.
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(next));
      shown += escape;
      ++at;
    } else {
      shown += valid[at];
    }
  }
  return shown;
}

}  // namespace lintrel
