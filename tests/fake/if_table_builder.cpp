#include "fake/if_table_builder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "stats/if_row_layout.h"
#include "stats/wide_text.h"

namespace lintrel::fake {

std::vector<uint8_t> BuildIfTable(const std::vector<IfRowSpec>& rows) {
  std::vector<uint8_t> table(if_row::TableSize(rows.size()), 0);
  if_row::WriteU32(table.data(), static_cast<uint32_t>(rows.size()));
  for (size_t n = 0; n < rows.size(); ++n) {
    const IfRowSpec& spec = rows[n];
    uint8_t* row = table.data() + if_row::RowOffset(n);
    auto put = [row](size_t offset, uint32_t value) { if_row::WriteU32(row + offset, value); };

    WriteUtf16Le(spec.name, row + if_row::kName, if_row::kNameUnits);
    put(if_row::kIndex, spec.index);
    put(if_row::kType, spec.type);
    put(if_row::kMtu, spec.mtu);
    put(if_row::kSpeed, spec.speed);
    put(if_row::kPhysAddrLen, static_cast<uint32_t>(spec.physAddrLen.value_or(
                                  static_cast<int32_t>(spec.physAddr.size()))));
    std::memcpy(row + if_row::kPhysAddr, spec.physAddr.data(),
                std::min(spec.physAddr.size(), if_row::kPhysAddrSize));
    put(if_row::kAdminStatus, spec.adminStatus);
    put(if_row::kOperStatus, spec.operStatus);
    put(if_row::kLastChange, spec.lastChange);
    put(if_row::kInOctets, spec.inOctets);
    put(if_row::kInUcastPkts, spec.inUcastPkts);
    put(if_row::kInNUcastPkts, spec.inNUcastPkts);
    put(if_row::kInDiscards, spec.inDiscards);
    put(if_row::kInErrors, spec.inErrors);
    put(if_row::kInUnknownProtos, spec.inUnknownProtos);
    put(if_row::kOutOctets, spec.outOctets);
    put(if_row::kOutUcastPkts, spec.outUcastPkts);
    put(if_row::kOutNUcastPkts, spec.outNUcastPkts);
    put(if_row::kOutDiscards, spec.outDiscards);
    put(if_row::kOutErrors, spec.outErrors);
    put(if_row::kOutQLen, spec.outQLen);
    put(if_row::kDescrLen,
        static_cast<uint32_t>(spec.descrLen.value_or(static_cast<int32_t>(spec.descr.size()) + 1)));
    std::memcpy(row + if_row::kDescr, spec.descr.data(),
                std::min(spec.descr.size(), if_row::kDescrSize));
  }
  return table;
}

uint32_t FakeInterfaceTable::GetIfTable(uint8_t* buffer, uint32_t* size, bool order) {
  calls.push_back({buffer != nullptr, *size, order});
  if (failWith) return *failWith;
  if (buffer == nullptr || *size < table.size()) {
    *size = reportedSize.value_or(static_cast<uint32_t>(table.size()));
    if (tableAfterSizeCall) {
      table = std::move(*tableAfterSizeCall);
      tableAfterSizeCall.reset();
    }
    return kInsufficientBuffer;
  }
  std::memcpy(buffer, table.data(), table.size());
  return kNoError;
}

}  // namespace lintrel::fake
