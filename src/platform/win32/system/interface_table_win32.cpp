// SPDX-License-Identifier: MIT
// The interface table straight from the IP Helper service.
#include <windows.h>
#include <winsock2.h>
#include <ws2ipdef.h>
// After windows.h, which it needs, and the socket headers, without which it leaves out
// GetIfTable2.
#include <iphlpapi.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/system.h"
#include "platform/if_row_layout.h"

namespace lintrel {
namespace {

// The reader takes the table apart by these offsets: they must be the platform's own.
static_assert(sizeof(MIB_IFROW) == if_row::kRowSize);
static_assert(offsetof(MIB_IFTABLE, table) == if_row::kTableHeaderSize);
static_assert(offsetof(MIB_IFROW, wszName) == if_row::kName);
static_assert(offsetof(MIB_IFROW, dwIndex) == if_row::kIndex);
static_assert(offsetof(MIB_IFROW, dwType) == if_row::kType);
static_assert(offsetof(MIB_IFROW, dwMtu) == if_row::kMtu);
static_assert(offsetof(MIB_IFROW, dwSpeed) == if_row::kSpeed);
static_assert(offsetof(MIB_IFROW, dwPhysAddrLen) == if_row::kPhysAddrLen);
static_assert(offsetof(MIB_IFROW, bPhysAddr) == if_row::kPhysAddr);
static_assert(offsetof(MIB_IFROW, dwAdminStatus) == if_row::kAdminStatus);
static_assert(offsetof(MIB_IFROW, dwOperStatus) == if_row::kOperStatus);
static_assert(offsetof(MIB_IFROW, dwLastChange) == if_row::kLastChange);
static_assert(offsetof(MIB_IFROW, dwInOctets) == if_row::kInOctets);
static_assert(offsetof(MIB_IFROW, dwInUcastPkts) == if_row::kInUcastPkts);
static_assert(offsetof(MIB_IFROW, dwInNUcastPkts) == if_row::kInNUcastPkts);
static_assert(offsetof(MIB_IFROW, dwInDiscards) == if_row::kInDiscards);
static_assert(offsetof(MIB_IFROW, dwInErrors) == if_row::kInErrors);
static_assert(offsetof(MIB_IFROW, dwInUnknownProtos) == if_row::kInUnknownProtos);
static_assert(offsetof(MIB_IFROW, dwOutOctets) == if_row::kOutOctets);
static_assert(offsetof(MIB_IFROW, dwOutUcastPkts) == if_row::kOutUcastPkts);
static_assert(offsetof(MIB_IFROW, dwOutNUcastPkts) == if_row::kOutNUcastPkts);
static_assert(offsetof(MIB_IFROW, dwOutDiscards) == if_row::kOutDiscards);
static_assert(offsetof(MIB_IFROW, dwOutErrors) == if_row::kOutErrors);
static_assert(offsetof(MIB_IFROW, dwOutQLen) == if_row::kOutQLen);
static_assert(offsetof(MIB_IFROW, dwDescrLen) == if_row::kDescrLen);
static_assert(offsetof(MIB_IFROW, bDescr) == if_row::kDescr);
static_assert(sizeof(MIB_IFROW::bDescr) == if_row::kDescrSize);

class Win32InterfaceTable : public InterfaceTableService {
 public:
  uint32_t GetIfTable(uint8_t* table, uint32_t* size, bool order) override {
    static_assert(sizeof(ULONG) == sizeof(uint32_t));
    return ::GetIfTable(reinterpret_cast<PMIB_IFTABLE>(table), reinterpret_cast<PULONG>(size),
                        order ? TRUE : FALSE);
  }

  // The system's own table of MIB_IF_ROW2 records, there since Windows Vista. It may list more
  // interfaces than GetIfTable does; the reader takes only those it can match by index. Of the
  // two speeds, which differ only on links of uneven directions, the sending one.
  uint32_t GetIfTable2(std::vector<IfFigures64>& rows) override {
    rows.clear();
    MIB_IF_TABLE2* table = nullptr;
    if (::GetIfTable2(&table) != NO_ERROR) return kNotSupported;
    rows.reserve(table->NumEntries);
    for (ULONG n = 0; n < table->NumEntries; ++n) {
      const MIB_IF_ROW2& row = table->Table[n];
      rows.push_back({row.InterfaceIndex, row.InOctets, row.OutOctets, row.TransmitLinkSpeed,
                      row.InUcastPkts + row.InNUcastPkts, row.OutUcastPkts + row.OutNUcastPkts,
                      row.InErrors, row.OutErrors, row.InDiscards, row.OutDiscards});
    }
    FreeMibTable(table);
    return kNoError;
  }
};

}  // namespace

std::unique_ptr<InterfaceTableService> MakeSystemInterfaceTable() {
  return std::make_unique<Win32InterfaceTable>();
}

}  // namespace lintrel
