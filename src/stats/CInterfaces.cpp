// SPDX-License-Identifier: MIT
#include "stats/CInterfaces.h"

#include <utility>

namespace lintrel {

std::shared_ptr<CInterface> CInterfaces::Add(std::shared_ptr<CInterface>&& objInterface) {
  records_.push_back(std::move(objInterface));
  return records_.back();
}

std::shared_ptr<CInterface> CInterfaces::Item(int position) const {
  if (!Holds(position)) return nullptr;
  return records_[static_cast<size_t>(position) - 1];
}

int32_t CInterfaces::Count() const { return static_cast<int32_t>(records_.size()); }

bool CInterfaces::Remove(int position) {
  if (!Holds(position)) return false;
  records_.erase(records_.begin() + (position - 1));
  return true;
}

void CInterfaces::Reserve(int32_t count) {
  if (count > 0) records_.reserve(static_cast<size_t>(count));
}

bool CInterfaces::Holds(int position) const {
  return position >= 1 && static_cast<size_t>(position) <= records_.size();
}

}  // namespace lintrel
