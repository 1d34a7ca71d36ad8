// SPDX-License-Identifier: MIT
#include "stats/CIpHelper.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/if_row_layout.h"
#include "stats/wide_text.h"
#include "text/ole_date.h"

namespace lintrel {
namespace {

// How often a reading asks again for a table that grew beyond the buffer it was given. Each
// try takes a fraction of a millisecond, so even links that come and go several times a second
// rarely need a second one.
constexpr int kFillAttempts = 5;

int32_t ReadI32(const uint8_t* row, size_t offset) {
  return static_cast<int32_t>(if_row::ReadU32(row + offset));
}

// "02-0A-00-05-FF-10": each of the first `length` bytes (at most the field's 8) as two upper-case
// hexadecimal digits, joined by "-"; empty for a length of 0 or less.
std::string AddressText(const uint8_t* row) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int32_t length = ReadI32(row, if_row::kPhysAddrLen);
  if (length <= 0) return {};
  const size_t bytes = std::min<size_t>(static_cast<size_t>(length), if_row::kPhysAddrSize);
  std::string text(bytes * 3 - 1, '-');
  for (size_t i = 0; i < bytes; ++i) {
    const uint8_t byte = row[if_row::kPhysAddr + i];
    text[3 * i] = kDigits[byte >> 4];
    text[3 * i + 1] = kDigits[byte & 0xF];
  }
  return text;
}

}  // namespace

CIpHelper::CIpHelper(InterfaceTableService& table, Locale& locale)
    : table_(table), locale_(locale) {}

std::shared_ptr<CInterfaces> CIpHelper::Interfaces() {
  current_.reset();
  auto collection = std::make_shared<CInterfaces>();
  RefreshInterfaces(*collection);
  current_ = collection;
  return collection;
}

void CIpHelper::Interfaces(std::shared_ptr<CInterfaces> value) { current_ = std::move(value); }

double CIpHelper::BytesReceived() const { return static_cast<double>(bytesReceived_); }

double CIpHelper::BytesSent() const { return static_cast<double>(bytesSent_); }

void CIpHelper::RefreshInterfaces(CInterfaces& into) {
  bytesReceived_ = 0;
  bytesSent_ = 0;
  lastError_ = FillBuffer();
  // The row count is believed only as far as the buffer holds whole rows.
  if (lastError_ == InterfaceTableService::kNoError && buffer_.size() < if_row::kTableHeaderSize) {
    lastError_ = kInvalidData;  // not even the count
  }
  lastReadingFailed_ = lastError_ != InterfaceTableService::kNoError;
  lastFailure_ = lastError_ == InterfaceTableService::kNotSupported ? table_.LastFailure() : "";
  if (lastReadingFailed_) return;

  const size_t rowsInBuffer = (buffer_.size() - if_row::kTableHeaderSize) / if_row::kRowSize;
  const size_t rows = std::min<size_t>(if_row::ReadU32(buffer_.data()), rowsInBuffer);
  into.Reserve(static_cast<int32_t>(rows));
  ReadFigures64();

  for (size_t n = 0; n < rows; ++n) {
    const uint8_t* row = buffer_.data() + if_row::RowOffset(n);
    auto record = std::make_shared<CInterface>();

    const int32_t descrLen = ReadI32(row, if_row::kDescrLen);
    if (descrLen >= 0) {
      // Each byte is one character of the narrow code page, so the first dwDescrLen characters
      // are the decoding of the first dwDescrLen bytes.
      const size_t bytes = std::min<size_t>(static_cast<size_t>(descrLen), if_row::kDescrSize);
      record->InterfaceDescription(locale_.DecodeNarrow(
          std::string_view(reinterpret_cast<const char*>(row + if_row::kDescr), bytes)));
    }
    record->AdapterAddress(AddressText(row));
    record->AdminStatus(ReadI32(row, if_row::kAdminStatus));
    record->InterfaceIndex(ReadI32(row, if_row::kIndex));
    record->DiscardedIncomingPackets(ReadI32(row, if_row::kInDiscards));
    record->IncomingErrors(ReadI32(row, if_row::kInErrors));
    record->NonunicastPacketsReceived(ReadI32(row, if_row::kInNUcastPkts));
    record->OctetsReceived(ReadI32(row, if_row::kInOctets));
    record->UnicastPacketsReceived(ReadI32(row, if_row::kInUcastPkts));
    record->UnknownProtocolPackets(ReadI32(row, if_row::kInUnknownProtos));
    const int32_t lastChange = ReadI32(row, if_row::kLastChange);
    if (WithinOleDates(lastChange)) record->LastChange(lastChange);
    record->MaximumTransmissionUnit(ReadI32(row, if_row::kMtu));
    record->OperationalStatus(ReadI32(row, if_row::kOperStatus));
    record->DiscardedOutgoingPackets(ReadI32(row, if_row::kOutDiscards));
    record->OutgoingErrors(ReadI32(row, if_row::kOutErrors));
    record->NonunicastPacketsSent(ReadI32(row, if_row::kOutNUcastPkts));
    record->OctetsSent(ReadI32(row, if_row::kOutOctets));
    record->OutputQueueLength(ReadI32(row, if_row::kOutQLen));
    record->UnicastPacketsSent(ReadI32(row, if_row::kOutUcastPkts));
    record->Speed(ReadI32(row, if_row::kSpeed));
    record->InterfaceType(ReadI32(row, if_row::kType));
    record->InterfaceName(Utf8FromUtf16Le(row + if_row::kName, if_row::kNameUnits));

    SetFigures64(*record, row);

    bytesReceived_ += record->BytesReceived64();
    bytesSent_ += record->BytesSent64();
    into.Add(std::move(record));
  }
}

uint32_t CIpHelper::FillBuffer() {
  // The kept buffer is tried first: once it has the table's size, a reading is a single call. A
  // call without a buffer (the first reading) or with one too small stores the size needed.
  uint32_t size = static_cast<uint32_t>(buffer_.size());
  uint32_t result = table_.GetIfTable(buffer_.empty() ? nullptr : buffer_.data(), &size, false);
  for (int attempt = 0; attempt < kFillAttempts; ++attempt) {
    if (result != InterfaceTableService::kInsufficientBuffer) return result;
    // A size of 0 leaves nothing to fill: the reading stays empty, as a failed fill would leave it.
    if (size == 0) return kInvalidData;
    try {
      buffer_.resize(size);
    } catch (const std::bad_alloc&) {
      return kNotEnoughMemory;  // a size no buffer can have: the fill call could not succeed either
    }
    result = table_.GetIfTable(buffer_.data(), &size, false);
  }
  return result;
}

void CIpHelper::ReadFigures64() {
  if (table_.GetIfTable2(figures64_) != InterfaceTableService::kNoError) {
    figures64_.clear();
    return;
  }
  std::sort(figures64_.begin(), figures64_.end(),
            [](const IfFigures64& a, const IfFigures64& b) { return a.index < b.index; });
}

void CIpHelper::SetFigures64(CInterface& record, const uint8_t* row) const {
  const uint32_t index = if_row::ReadU32(row + if_row::kIndex);
  const auto match = std::lower_bound(
      figures64_.begin(), figures64_.end(), index,
      [](const IfFigures64& figures, uint32_t wanted) { return figures.index < wanted; });
  if (match != figures64_.end() && match->index == index) {
    record.BytesReceived64(match->inOctets);
    record.BytesSent64(match->outOctets);
    record.PacketsReceived64(match->inPackets);
    record.PacketsSent64(match->outPackets);
    record.IncomingErrors64(match->inErrors);
    record.OutgoingErrors64(match->outErrors);
    record.DiscardedIncoming64(match->inDiscards);
    record.DiscardedOutgoing64(match->outDiscards);
    record.OctetsAre64Bit(true);
    record.Speed64(match->speed);
    return;
  }
  // No 64-bit figures for this interface: the row's own; its counters wrap every 4 GiB.
  const auto field = [row](size_t offset) -> uint64_t { return if_row::ReadU32(row + offset); };
  record.BytesReceived64(field(if_row::kInOctets));
  record.BytesSent64(field(if_row::kOutOctets));
  record.PacketsReceived64(field(if_row::kInUcastPkts) + field(if_row::kInNUcastPkts));
  record.PacketsSent64(field(if_row::kOutUcastPkts) + field(if_row::kOutNUcastPkts));
  record.IncomingErrors64(field(if_row::kInErrors));
  record.OutgoingErrors64(field(if_row::kOutErrors));
  record.DiscardedIncoming64(field(if_row::kInDiscards));
  record.DiscardedOutgoing64(field(if_row::kOutDiscards));
  record.Speed64(field(if_row::kSpeed));
}

}  // namespace lintrel
