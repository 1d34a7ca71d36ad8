#pragma once
#include <cstdint>

namespace lintrel {

// The machine's table of network interfaces in the IP Helper byte layout: a 4-byte little-endian
// row count followed by that many 860-byte rows (see stats/if_row_layout.h for the offsets).
class InterfaceTableService {
 public:
  static constexpr uint32_t kNoError = 0;
  static constexpr uint32_t kNotSupported = 50;
  static constexpr uint32_t kInsufficientBuffer = 122;

  virtual ~InterfaceTableService() = default;

  // Shaped like GetIfTable: with no buffer, or one smaller than *size, stores the size the table
  // needs in *size and returns kInsufficientBuffer; with a buffer of that size fills it and returns
  // kNoError; kNotSupported when the service cannot give the table at all.
  virtual uint32_t GetIfTable(uint8_t* table, uint32_t* size, bool order) = 0;
};

}  // namespace lintrel
