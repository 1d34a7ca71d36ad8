// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "stats/CInterfaces.h"

namespace lintrel {

// One entry of the monitor window's list, as a terminal user names it.
struct InterfaceChoice {
  int position = 0;        // 0 "All Interfaces", k the k-th record of the reading it came from
  int32_t index = 0;       // the chosen record's interface index: the kernel's, which stays
  std::string name;        // its name, up to the first NUL; empty for "All Interfaces"
};

// The entry that `text` names in this reading: whole decimal digits are a position in the list
// (0 "All Interfaces"); any other text is an interface's name (on Linux the link's, "eth0"; one
// that is not UTF-8 by its bytes or as JSON shows it), or, when no name is it, the description
// the window's list shows, if only one interface has it.
// The reason, as a clause for a message after the text, when it names no entry of the reading.
std::variant<InterfaceChoice, std::string> ChooseInterface(const CInterfaces& reading,
                                                           std::string_view text);

// Where the record of this interface index stands in the reading now, 0 when it is not there.
int PositionOfIndex(const CInterfaces& reading, int32_t index);

}  // namespace lintrel
