// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>

// The byte layout of the IP Helper interface table (MIB_IFTABLE of MIB_IFROW records), shared by
// the reader, the Linux service that writes rows in it and the tests that build tables by hand.
// Every number is little-endian.
namespace lintrel::if_row {

inline constexpr size_t kTableHeaderSize = 4;  // dwNumEntries
inline constexpr size_t kRowSize = 860;

// Offsets inside one row.
inline constexpr size_t kName = 0;  // wszName
inline constexpr size_t kNameUnits = 256;  // UTF-16 code units
inline constexpr size_t kIndex = 512;
inline constexpr size_t kType = 516;
inline constexpr size_t kMtu = 520;
inline constexpr size_t kSpeed = 524;
inline constexpr size_t kPhysAddrLen = 528;
inline constexpr size_t kPhysAddr = 532;
inline constexpr size_t kPhysAddrSize = 8;
inline constexpr size_t kAdminStatus = 540;
inline constexpr size_t kOperStatus = 544;
inline constexpr size_t kLastChange = 548;
inline constexpr size_t kInOctets = 552;
inline constexpr size_t kInUcastPkts = 556;
inline constexpr size_t kInNUcastPkts = 560;
inline constexpr size_t kInDiscards = 564;
inline constexpr size_t kInErrors = 568;
inline constexpr size_t kInUnknownProtos = 572;
inline constexpr size_t kOutOctets = 576;
inline constexpr size_t kOutUcastPkts = 580;
inline constexpr size_t kOutNUcastPkts = 584;
inline constexpr size_t kOutDiscards = 588;
inline constexpr size_t kOutErrors = 592;
inline constexpr size_t kOutQLen = 596;
inline constexpr size_t kDescrLen = 600;
inline constexpr size_t kDescr = 604;  // bDescr
inline constexpr size_t kDescrSize = 256;

// Where row n (counted from 0) starts in the table.
constexpr size_t RowOffset(size_t n) { return kTableHeaderSize + n * kRowSize; }
// The size of a table of the given number of rows.
constexpr size_t TableSize(size_t rows) { return RowOffset(rows); }

inline uint32_t ReadU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline void WriteU32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace lintrel::if_row
