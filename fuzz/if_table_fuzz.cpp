// SPDX-License-Identifier: MIT
// CIpHelper on arbitrary interface tables and arbitrary answers of the table service. The service
// writes exactly as many bytes as the reader's buffer is said to hold, so AddressSanitizer sees
// any read past it; every record and both totals are checked against a model of the rows.
//
// Input: one byte of behaviour, two bytes (little-endian, signed) by which the size the service
// asks for differs from the table's, one byte giving the number of 64-bit counter entries, those
// entries (4-byte index, 8-byte received and sent counts), then the table's bytes.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/interface_table.h"
#include "platform/locale.h"
#include "stats/CIpHelper.h"
#include "platform/if_row_layout.h"

namespace {

using lintrel::IfFigures64;
using lintrel::InterfaceTableService;
namespace if_row = lintrel::if_row;

// Behaviour bits.
constexpr uint8_t kGrowthsMask = 0x07;  // fill calls that answer "the table grew" first
constexpr uint8_t kUnsupported = 0x08;  // every table call answers 50
constexpr uint8_t kFillFails = 0x10;    // the fill call answers an error of its own
constexpr uint8_t kHas64BitCounters = 0x20;

constexpr uint32_t kSomeOtherError = 31;  // ERROR_GEN_FAILURE
// As many times as the reader asks again, after its first call, for a table that needs more room
// before it gives up.
constexpr int kReaderAttempts = 5;

class TextLocale : public lintrel::Locale {
 public:
  std::string ThousandsSeparator() override { return ","; }
  std::string DecimalSeparator() override { return "."; }
  std::string DecodeNarrow(std::string_view bytes) override { return std::string(bytes); }
};

// Gives `table` as GetIfTable does, asking for `needed` bytes, and writes exactly the buffer's
// size at a successful fill: the table's bytes, then zeros.
class ScriptedTable : public InterfaceTableService {
 public:
  uint32_t GetIfTable(uint8_t* buffer, uint32_t* size, bool) override {
    if (!firstCall) firstCall = buffer == nullptr ? 0 : *size;
    if (behaviour & kUnsupported) return kNotSupported;
    if (buffer == nullptr || *size < needed) {
      *size = needed;
      return kInsufficientBuffer;
    }
    if (behaviour & kFillFails) return kSomeOtherError;
    if (growthsLeft > 0) {
      --growthsLeft;
      needed += if_row::kRowSize;  // a link came up between the two calls
      *size = needed;
      return kInsufficientBuffer;
    }
    filled.assign(*size, 0);
    std::copy_n(table.begin(), std::min<size_t>(table.size(), *size), filled.begin());
    std::copy(filled.begin(), filled.end(), buffer);
    return kNoError;
  }

  uint32_t GetIfTable2(std::vector<IfFigures64>& rows) override {
    if (!(behaviour & kHas64BitCounters)) return kNotSupported;
    rows = octets;
    return kNoError;
  }

  uint8_t behaviour = 0;
  uint32_t needed = 0;
  int growthsLeft = 0;
  std::vector<uint8_t> table;
  std::vector<IfFigures64> octets;
  std::vector<uint8_t> filled;  // what the last successful fill call wrote
  // The buffer size the reading's first call offered (0: none, a call for the size alone).
  std::optional<uint32_t> firstCall;
};

uint32_t U32(const uint8_t* at) { return if_row::ReadU32(at); }
uint64_t U64(const uint8_t* at) { return U32(at) | uint64_t{U32(at + 4)} << 32; }
int32_t I32(const uint8_t* row, size_t offset) { return static_cast<int32_t>(U32(row + offset)); }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The row's wszName as UTF-8: every unit kept, NULs included; a surrogate without its partner is
// U+FFFD.
std::string NameOf(const uint8_t* row) {
  std::string name;
  for (size_t i = 0; i < if_row::kNameUnits; ++i) {
    const char32_t unit = row[2 * i] | row[2 * i + 1] << 8;
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < if_row::kNameUnits) {
      const char32_t next = row[2 * i + 2] | row[2 * i + 3] << 8;
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(name, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(name, high || low ? 0xFFFD : unit);
  }
  return name;
}

std::string AddressOf(const uint8_t* row) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int32_t length = I32(row, if_row::kPhysAddrLen);
  std::string text;
  for (int32_t i = 0; i < length && i < 8; ++i) {
    if (i > 0) text += '-';
    text += kDigits[row[if_row::kPhysAddr + i] >> 4];
    text += kDigits[row[if_row::kPhysAddr + i] & 0xF];
  }
  return text;
}

// One reading, checked against what the service wrote.
void ReadAndCheck(lintrel::CIpHelper& helper, ScriptedTable& service) {
  const int growths = service.growthsLeft;
  const uint32_t needed = service.needed;
  service.filled.clear();
  service.firstCall.reset();
  const auto interfaces = helper.Interfaces();

  // The first call fills the buffer kept from the last reading when it is big enough, and that
  // fill may already meet a growth; otherwise it only learns the size, and a size of 0 ends it.
  const uint32_t offered = service.firstCall.value_or(0);
  const bool firstCallFills = offered > 0 && offered >= needed;
  const bool sizeKnown = offered > 0 || needed > 0;
  const bool gives = !(service.behaviour & (kUnsupported | kFillFails)) && sizeKnown &&
                     growths < kReaderAttempts + (firstCallFills ? 1 : 0);
  const std::vector<uint8_t>& bytes = service.filled;
  FUZZ_CHECK(gives == !bytes.empty());
  if (!gives || bytes.size() < if_row::kTableHeaderSize) {
    FUZZ_CHECK(helper.LastReadingFailed());
    FUZZ_CHECK(interfaces->Count() == 0);
    FUZZ_CHECK(helper.BytesReceived() == 0 && helper.BytesSent() == 0);
    return;
  }
  FUZZ_CHECK(!helper.LastReadingFailed());

  const size_t whole = (bytes.size() - if_row::kTableHeaderSize) / if_row::kRowSize;
  const size_t rows = std::min<size_t>(U32(bytes.data()), whole);
  FUZZ_CHECK(interfaces->Count() == static_cast<int32_t>(rows));

  const std::vector<IfFigures64> none;
  const auto& given64 = (service.behaviour & kHas64BitCounters) ? service.octets : none;
  uint64_t received = 0, sent = 0;  // exact, as far as 64-bit counters go
  for (size_t n = 0; n < rows; ++n) {
    const uint8_t* row = bytes.data() + if_row::RowOffset(n);
    const auto record = interfaces->Item(static_cast<int>(n) + 1);
    FUZZ_CHECK(record);
    FUZZ_CHECK(record->InterfaceIndex() == I32(row, if_row::kIndex));
    FUZZ_CHECK(record->OctetsReceived() == I32(row, if_row::kInOctets));
    FUZZ_CHECK(record->OctetsSent() == I32(row, if_row::kOutOctets));
    FUZZ_CHECK(record->InterfaceName() == NameOf(row));
    FUZZ_CHECK(record->AdapterAddress() == AddressOf(row));
    const int32_t descrLen = I32(row, if_row::kDescrLen);
    if (descrLen >= 0) {
      const auto* descr = reinterpret_cast<const char*>(row + if_row::kDescr);
      FUZZ_CHECK(record->InterfaceDescription() ==
                 std::string_view(descr, std::min<size_t>(descrLen, if_row::kDescrSize)));
    }

    // Matched by index; with several entries of one index, any one of them, whole.
    bool matched = false, matchesOne = false;
    for (const IfFigures64& entry : given64) {
      if (entry.index != U32(row + if_row::kIndex)) continue;
      matched = true;
      matchesOne = matchesOne || (record->BytesReceived64() == entry.inOctets &&
                                  record->BytesSent64() == entry.outOctets &&
                                  record->Speed64() == entry.speed);
    }
    FUZZ_CHECK(record->OctetsAre64Bit() == matched);
    if (matched) {
      FUZZ_CHECK(matchesOne);
    } else {
      FUZZ_CHECK(record->BytesReceived64() == U32(row + if_row::kInOctets));
      FUZZ_CHECK(record->BytesSent64() == U32(row + if_row::kOutOctets));
      FUZZ_CHECK(record->Speed64() == U32(row + if_row::kSpeed));
    }
    received += record->BytesReceived64();
    sent += record->BytesSent64();
  }
  FUZZ_CHECK(helper.BytesReceived() == static_cast<double>(received));
  FUZZ_CHECK(helper.BytesSent() == static_cast<double>(sent));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 4;
  constexpr size_t kEntry = 20;
  if (size < kHeader) return 0;
  ScriptedTable service;
  service.behaviour = data[0];
  const auto delta = static_cast<int16_t>(data[1] | data[2] << 8);
  const size_t entries = data[3];
  if (size < kHeader + entries * kEntry) return 0;
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t* entry = data + kHeader + i * kEntry;
    // The speed from the same bytes: any 64-bit value will do.
    service.octets.push_back({U32(entry), U64(entry + 4), U64(entry + 12),
                              U64(entry + 4) ^ U64(entry + 12)});
  }
  const size_t tableAt = kHeader + entries * kEntry;
  service.table.assign(data + tableAt, data + size);

  // Sizes around the table's, from none at all to a few rows more than it holds.
  auto ask = [&](size_t tableSize) {
    const long wanted = static_cast<long>(tableSize) + delta;
    service.needed = static_cast<uint32_t>(std::max(0L, wanted));
    service.growthsLeft = service.behaviour & kGrowthsMask;
  };
  TextLocale locale;
  lintrel::CIpHelper helper(service, locale);
  ask(service.table.size());
  ReadAndCheck(helper, service);
  // A second reading of a table cut short: the reader's buffer shrinks, and what the first
  // reading left past its new end must be read no more.
  service.table.resize(service.table.size() / 2);
  ask(service.table.size());
  ReadAndCheck(helper, service);
  return 0;
}
