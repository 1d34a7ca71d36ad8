// SPDX-License-Identifier: MIT
#include "text/cut_at_null.h"

namespace lintrel {

std::string CutAtNull(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

}  // namespace lintrel
