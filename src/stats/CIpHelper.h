// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/interface_table.h"
#include "platform/locale.h"
#include "stats/CInterfaces.h"

namespace lintrel {

// Turns the platform's interface table into a fresh CInterfaces at every read of Interfaces, and
// adds up the received and sent byte counters of every row on the way. Each record gets the
// platform's 64-bit octet counters and speed where it has them for its interface.
class CIpHelper {
 public:
  // locale.DecodeNarrow decodes the descriptions, which the table holds in the narrow code page.
  CIpHelper(InterfaceTableService& table, Locale& locale);

  // A new reading of the whole table every call. A table that needs more room than the buffer
  // kept from the last reading (a link came up meanwhile) is asked for again, a few times. A table the platform
  // cannot give reads as an empty collection with totals of 0.
  std::shared_ptr<CInterfaces> Interfaces();
  void Interfaces(std::shared_ptr<CInterfaces> value);

  // The sums of every row's BytesReceived64 / BytesSent64 of the latest reading, loopback
  // included. Exact below 2^53 bytes, some eight thousand terabytes.
  double BytesReceived() const;
  double BytesSent() const;

  // True when the latest reading could not be taken, as against a table of no rows.
  bool LastReadingFailed() const { return lastReadingFailed_; }
  // Why it could not: the service's result code (InterfaceTableService's numbers, those of
  // Windows), kInsufficientBuffer when the table grew at every try, kNotEnoughMemory when no
  // buffer of the size asked for could be had, kInvalidData for a table too short to hold its
  // own count; kNoError after a reading that was taken.
  uint32_t LastError() const { return lastError_; }
  // The system's own words for the failure where the platform gives them, else empty.
  const std::string& LastFailure() const { return lastFailure_; }

  static constexpr uint32_t kNotEnoughMemory = 8;
  static constexpr uint32_t kInvalidData = 13;

 private:
  void RefreshInterfaces(CInterfaces& into);
  // A fill into the kept buffer; while the table needs more room (a first reading, or a table
  // that grew), a buffer of the size it asked for and a fill again. The result of the last call,
  // or kNotEnoughMemory or kInvalidData; kNoError when a call gave the table.
  uint32_t FillBuffer();
  // The 64-bit figures of the reading just filled, sorted by interface index; empty when the
  // platform gave none.
  void ReadFigures64();
  void SetFigures64(CInterface& record, const uint8_t* row) const;

  InterfaceTableService& table_;
  Locale& locale_;
  std::shared_ptr<CInterfaces> current_;
  uint64_t bytesReceived_ = 0;
  uint64_t bytesSent_ = 0;
  bool lastReadingFailed_ = false;
  uint32_t lastError_ = InterfaceTableService::kNoError;
  std::string lastFailure_;
  // Kept between readings so that a reading allocates nothing for them once they have the size.
  std::vector<uint8_t> buffer_;
  std::vector<IfFigures64> figures64_;
};

}  // namespace lintrel
