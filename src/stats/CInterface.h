// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace lintrel {

// One network interface as the interface table showed it at one reading. A plain holder: every
// setter stores its value unchanged. The platform's counters are unsigned 32-bit values; they are
// kept here as signed values with the same bits (4,294,967,295 reads back as -1).
//
// Beside them the record carries the octet counts that totals and amounts use: the platform's
// 64-bit counters where it has them for this interface, else the unsigned 32-bit ones, which wrap
// every 4 GiB (OctetsAre64Bit tells which). The packets (unicast and not), errors and discards
// come the same way. Likewise the link speed that is shown: the platform's 64-bit speed where it
// has one, else the row's 32-bit one, which stops at 4,294,967,295.
class CInterface {
 public:
  uint64_t Speed64() const { return speed64_; }
  void Speed64(uint64_t value) { speed64_ = value; }
  uint64_t BytesReceived64() const { return bytesReceived64_; }
  void BytesReceived64(uint64_t value) { bytesReceived64_ = value; }
  uint64_t BytesSent64() const { return bytesSent64_; }
  void BytesSent64(uint64_t value) { bytesSent64_ = value; }
  uint64_t PacketsReceived64() const { return packetsReceived64_; }
  void PacketsReceived64(uint64_t value) { packetsReceived64_ = value; }
  uint64_t PacketsSent64() const { return packetsSent64_; }
  void PacketsSent64(uint64_t value) { packetsSent64_ = value; }
  uint64_t IncomingErrors64() const { return incomingErrors64_; }
  void IncomingErrors64(uint64_t value) { incomingErrors64_ = value; }
  uint64_t OutgoingErrors64() const { return outgoingErrors64_; }
  void OutgoingErrors64(uint64_t value) { outgoingErrors64_ = value; }
  uint64_t DiscardedIncoming64() const { return discardedIncoming64_; }
  void DiscardedIncoming64(uint64_t value) { discardedIncoming64_ = value; }
  uint64_t DiscardedOutgoing64() const { return discardedOutgoing64_; }
  void DiscardedOutgoing64(uint64_t value) { discardedOutgoing64_ = value; }
  bool OctetsAre64Bit() const { return octetsAre64Bit_; }
  void OctetsAre64Bit(bool value) { octetsAre64Bit_ = value; }

  std::string InterfaceDescription() const { return interfaceDescription_; }
  void InterfaceDescription(std::string value) { interfaceDescription_ = std::move(value); }
  int32_t OutputQueueLength() const { return outputQueueLength_; }
  void OutputQueueLength(int32_t value) { outputQueueLength_ = value; }
  int32_t OutgoingErrors() const { return outgoingErrors_; }
  void OutgoingErrors(int32_t value) { outgoingErrors_ = value; }
  int32_t DiscardedOutgoingPackets() const { return discardedOutgoingPackets_; }
  void DiscardedOutgoingPackets(int32_t value) { discardedOutgoingPackets_ = value; }
  int32_t NonunicastPacketsSent() const { return nonunicastPacketsSent_; }
  void NonunicastPacketsSent(int32_t value) { nonunicastPacketsSent_ = value; }
  int32_t UnicastPacketsSent() const { return unicastPacketsSent_; }
  void UnicastPacketsSent(int32_t value) { unicastPacketsSent_ = value; }
  int32_t OctetsSent() const { return octetsSent_; }
  void OctetsSent(int32_t value) { octetsSent_ = value; }
  int32_t UnknownProtocolPackets() const { return unknownProtocolPackets_; }
  void UnknownProtocolPackets(int32_t value) { unknownProtocolPackets_ = value; }
  int32_t IncomingErrors() const { return incomingErrors_; }
  void IncomingErrors(int32_t value) { incomingErrors_ = value; }
  int32_t DiscardedIncomingPackets() const { return discardedIncomingPackets_; }
  void DiscardedIncomingPackets(int32_t value) { discardedIncomingPackets_ = value; }
  int32_t NonunicastPacketsReceived() const { return nonunicastPacketsReceived_; }
  void NonunicastPacketsReceived(int32_t value) { nonunicastPacketsReceived_ = value; }
  int32_t MaximumTransmissionUnit() const { return maximumTransmissionUnit_; }
  void MaximumTransmissionUnit(int32_t value) { maximumTransmissionUnit_ = value; }
  int32_t UnicastPacketsReceived() const { return unicastPacketsReceived_; }
  void UnicastPacketsReceived(int32_t value) { unicastPacketsReceived_ = value; }
  int32_t OctetsReceived() const { return octetsReceived_; }
  void OctetsReceived(int32_t value) { octetsReceived_ = value; }
  // Days since 30 December 1899 00:00, the time of day as the fraction (an OLE Automation date).
  double LastChange() const { return lastChange_; }
  void LastChange(double value) { lastChange_ = value; }
  int32_t OperationalStatus() const { return operationalStatus_; }
  void OperationalStatus(int32_t value) { operationalStatus_ = value; }
  int32_t AdminStatus() const { return adminStatus_; }
  void AdminStatus(int32_t value) { adminStatus_ = value; }
  std::string AdapterAddress() const { return adapterAddress_; }
  void AdapterAddress(std::string value) { adapterAddress_ = std::move(value); }
  int32_t Speed() const { return speed_; }
  void Speed(int32_t value) { speed_ = value; }
  int32_t InterfaceType() const { return interfaceType_; }
  void InterfaceType(int32_t value) { interfaceType_ = value; }
  int32_t InterfaceIndex() const { return interfaceIndex_; }
  void InterfaceIndex(int32_t value) { interfaceIndex_ = value; }
  std::string InterfaceName() const { return interfaceName_; }
  void InterfaceName(std::string value) { interfaceName_ = std::move(value); }

 private:
  std::string interfaceName_;
  int32_t interfaceIndex_ = 0;
  int32_t interfaceType_ = 0;
  int32_t speed_ = 0;
  std::string adapterAddress_;
  int32_t adminStatus_ = 0;
  int32_t operationalStatus_ = 0;
  double lastChange_ = 0.0;
  int32_t octetsReceived_ = 0;
  int32_t unicastPacketsReceived_ = 0;
  int32_t maximumTransmissionUnit_ = 0;
  int32_t nonunicastPacketsReceived_ = 0;
  int32_t discardedIncomingPackets_ = 0;
  int32_t incomingErrors_ = 0;
  int32_t unknownProtocolPackets_ = 0;
  int32_t octetsSent_ = 0;
  int32_t unicastPacketsSent_ = 0;
  int32_t nonunicastPacketsSent_ = 0;
  int32_t discardedOutgoingPackets_ = 0;
  int32_t outgoingErrors_ = 0;
  int32_t outputQueueLength_ = 0;
  std::string interfaceDescription_;
  uint64_t bytesReceived64_ = 0;
  uint64_t bytesSent64_ = 0;
  uint64_t packetsReceived64_ = 0;
  uint64_t packetsSent64_ = 0;
  uint64_t incomingErrors64_ = 0;
  uint64_t outgoingErrors64_ = 0;
  uint64_t discardedIncoming64_ = 0;
  uint64_t discardedOutgoing64_ = 0;
  bool octetsAre64Bit_ = false;
  uint64_t speed64_ = 0;
};

}  // namespace lintrel
