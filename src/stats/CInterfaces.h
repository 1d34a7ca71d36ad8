// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "stats/CInterface.h"

namespace lintrel {

// The records of one reading of the interface table, in the order the platform listed them.
// Positions count from 1; there are no keys.
class CInterfaces {
 public:
  using const_iterator = std::vector<std::shared_ptr<CInterface>>::const_iterator;

  // Appends the record and returns it. The caller's handle is taken over and left empty, so a
  // caller that fills records in a loop makes a new one for every row.
  std::shared_ptr<CInterface> Add(std::shared_ptr<CInterface>&& objInterface);
  // The record at position 1..Count; an empty pointer for any other position.
  std::shared_ptr<CInterface> Item(int position) const;
  int32_t Count() const;
  // Takes the record at the position out; later records move up. False, and nothing changes,
  // for a position outside 1..Count.
  bool Remove(int position);

  // The records in list order.
  const_iterator begin() const { return records_.begin(); }
  const_iterator end() const { return records_.end(); }

  // Room for the given number of records, so that filling them does not move the list.
  void Reserve(int32_t count);

 private:
  bool Holds(int position) const;

  std::vector<std::shared_ptr<CInterface>> records_;
};

}  // namespace lintrel
