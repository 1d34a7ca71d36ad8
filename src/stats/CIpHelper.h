#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/interface_table.h"
#include "platform/locale.h"
#include "stats/CInterfaces.h"

namespace lintrel {

// Turns the platform's interface table into a fresh CInterfaces at every read of Interfaces, and
// adds up the received and sent byte counters of every row on the way.
class CIpHelper {
 public:
  // locale.DecodeNarrow decodes the descriptions, which the table holds in the narrow code page.
  CIpHelper(InterfaceTableService& table, Locale& locale);

  // A new reading of the whole table every call. A table the platform cannot give reads as an
  // empty collection with totals of 0.
  std::shared_ptr<CInterfaces> Interfaces();
  void Interfaces(std::shared_ptr<CInterfaces> value);

  // The sums of every row's counter, each read as its unsigned 32-bit value, of the latest
  // reading. Exact: a double holds every sum that 2^21 rows of 32-bit counters can make.
  double BytesReceived() const;
  double BytesSent() const;

 private:
  void RefreshInterfaces(CInterfaces& into);

  InterfaceTableService& table_;
  Locale& locale_;
  std::shared_ptr<CInterfaces> current_;
  uint64_t bytesReceived_ = 0;
  uint64_t bytesSent_ = 0;
  // Kept between readings so that a reading allocates no table buffer once it has the size.
  std::vector<uint8_t> buffer_;
};

}  // namespace lintrel
