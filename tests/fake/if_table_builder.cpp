// SPDX-License-Identifier: MIT
#include "fake/if_table_builder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/if_row_layout.h"
#include "stats/utf16le_text.h"

namespace lintrel::fake {

std::vector<uint8_t> BuildIfTable(const std::vector<IfRowFields>& rows) {
  std::vector<uint8_t> table(if_row::TableSize(rows.size()), 0);
  if_row::WriteU32(table.data(), static_cast<uint32_t>(rows.size()));
  for (size_t n = 0; n < rows.size(); ++n) {
    const IfRowFields& fields = rows[n];
    uint8_t* row = table.data() + if_row::RowOffset(n);
    auto put = [row](size_t offset, uint32_t value) { if_row::WriteU32(row + offset, value); };

    WriteUtf16Le(fields.name, row + if_row::kName, if_row::kNameUnits);
    put(if_row::kIndex, fields.index);
    put(if_row::kType, fields.type);
    put(if_row::kMtu, fields.mtu);
    put(if_row::kSpeed, fields.speed);
    put(if_row::kPhysAddrLen, static_cast<uint32_t>(fields.physAddrLen.value_or(
                                  static_cast<int32_t>(fields.physAddr.size()))));
    std::copy_n(fields.physAddr.begin(), std::min(fields.physAddr.size(), if_row::kPhysAddrSize),
                row + if_row::kPhysAddr);
    put(if_row::kAdminStatus, fields.adminStatus);
    put(if_row::kOperStatus, fields.operStatus);
    put(if_row::kLastChange, fields.lastChange);
    put(if_row::kInOctets, fields.inOctets);
    put(if_row::kInUcastPkts, fields.inUcastPkts);
    put(if_row::kInNUcastPkts, fields.inNUcastPkts);
    put(if_row::kInDiscards, fields.inDiscards);
    put(if_row::kInErrors, fields.inErrors);
    put(if_row::kInUnknownProtos, fields.inUnknownProtos);
    put(if_row::kOutOctets, fields.outOctets);
    put(if_row::kOutUcastPkts, fields.outUcastPkts);
    put(if_row::kOutNUcastPkts, fields.outNUcastPkts);
    put(if_row::kOutDiscards, fields.outDiscards);
    put(if_row::kOutErrors, fields.outErrors);
    put(if_row::kOutQLen, fields.outQLen);
    put(if_row::kDescrLen, static_cast<uint32_t>(fields.descrLen.value_or(
                               static_cast<int32_t>(fields.descr.size()) + 1)));
    std::memcpy(row + if_row::kDescr, fields.descr.data(),
                std::min(fields.descr.size(), if_row::kDescrSize));
  }
  return table;
}

uint32_t FakeInterfaceTable::GetIfTable(uint8_t* buffer, uint32_t* size, bool order) {
  calls.push_back({buffer != nullptr, *size, order, descriptionsShown});
  const uint32_t result = Answer(buffer, size);
  calls.back().result = result;
  return result;
}

int FakeInterfaceTable::ReadingsSince(size_t from) const {
  int readings = 0;
  for (size_t n = from; n < calls.size(); ++n) {
    readings += n > 0 && calls[n - 1].result == kInsufficientBuffer ? 0 : 1;
  }
  return readings;
}

uint32_t FakeInterfaceTable::Answer(uint8_t* buffer, uint32_t* size) {
  if (failWith) return *failWith;
  if (failFromCall && calls.size() > *failFromCall) return kNotSupported;
  if (buffer != nullptr && growsBeforeFill > 0) {
    --growsBeforeFill;
    *size = static_cast<uint32_t>(table.size() + if_row::kRowSize);
    return kInsufficientBuffer;
  }
  if (buffer == nullptr || *size < table.size()) {
    *size = reportedSize.value_or(static_cast<uint32_t>(table.size()));
    if (tableAfterSizeCall) {
      table = std::move(*tableAfterSizeCall);
      tableAfterSizeCall.reset();
    }
    return kInsufficientBuffer;
  }
  std::memcpy(buffer, table.data(), table.size());
  if (!tablesAfterFill.empty()) {
    table = std::move(tablesAfterFill.front());
    tablesAfterFill.pop_front();
  }
  return kNoError;
}

uint32_t FakeInterfaceTable::GetIfTable2(std::vector<IfFigures64>& rows) {
  rows.clear();
  if (!octets64) return kNotSupported;
  rows = *octets64;
  return kNoError;
}

void FakeInterfaceTable::SetRows(const std::vector<IfRowFields>& rows) {
  table = BuildIfTable(rows);
  octets64.reset();
  for (const IfRowFields& row : rows) {
    if (!row.octets64) continue;
    if (!octets64) octets64.emplace();
    const uint64_t inPackets = uint64_t{row.inUcastPkts} + row.inNUcastPkts;
    octets64->push_back({row.index, row.octets64->in, row.octets64->out,
                         row.octets64->speed.value_or(row.speed),
                         row.octets64->inPackets.value_or(inPackets),
                         uint64_t{row.outUcastPkts} + row.outNUcastPkts, row.inErrors,
                         row.outErrors, row.inDiscards, row.outDiscards});
  }
}

IfRowFields Row64(std::string descr, uint32_t index, uint64_t inOctets, uint64_t outOctets) {
  IfRowFields row = DescribedRow(std::move(descr), static_cast<uint32_t>(inOctets),
                               static_cast<uint32_t>(outOctets));
  row.index = index;
  row.octets64 = IfRowFields::Octets64{inOctets, outOctets, std::nullopt};
  return row;
}

IfRowFields DescribedRow(std::string descr, uint32_t inOctets, uint32_t outOctets, bool withNul) {
  IfRowFields row;
  row.descr = std::move(descr);
  if (!withNul) row.descrLen = static_cast<int32_t>(row.descr.size());
  row.inOctets = inOctets;
  row.outOctets = outOctets;
  return row;
}

}  // namespace lintrel::fake
