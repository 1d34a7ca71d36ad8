// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/locale.h"
#include "stats/CInterfaces.h"

namespace lintrel {

// The information window's thirteen lines about one interface, shared by the window and by
// lintrel-cli info.

inline constexpr int kInfoLineCount = 13;

// Each line's label, in line order; every one ends in the blank before its value.
inline constexpr std::string_view kInfoLabels[kInfoLineCount] = {
    "Description: ",
    "Speed: ",
    "Adapter Address: ",
    "Maximum Transmission Unit: ",
    "Bytes Received: ",
    "Bytes Sent: ",
    "Last Change: ",
    "Unicast Packets Received: ",
    "Unicast Packets Sent: ",
    "NonUnicast Packets Received: ",
    "NonUnicast Packets Sent: ",
    "Operational Status: ",
    "Unknown Protocol Packets: ",
};

// The one line that shows the interface's description.
inline constexpr int kDescriptionLine = 0;

// Line 0's text while "All Interfaces" is chosen.
inline constexpr std::string_view kNoInterfaceSelected = " No interface selected.";

// Line 0's text in the window once the chosen interface went away, the other lines left empty:
// none of them may go on showing a link that is no longer there.
inline constexpr std::string_view kInterfaceWentAway = " The interface went away.";

// The value of line 0..12 for this record, as the line shows it. The counters are the platform's
// unsigned numbers (4,294,967,295, never -1); the speed and the byte counts are the 64-bit ones
// where the platform has them. Speed and the byte counts are grouped in thousands with the locale's
// separator, and 0 shows as nothing at all; the other numbers are plain digits. The description
// ends before its first NUL, which a label could not show.
std::string InfoValue(int line, const CInterface& record, Locale& locale);

// The label of line 0..12 followed by its value.
std::string InfoLine(int line, const CInterface& record, Locale& locale);

// A new reading for the given line; nullptr when it could not be taken.
using InfoReading = std::function<std::shared_ptr<CInterfaces>(int line)>;
using InfoWriter = std::function<void(int line, const std::string& text)>;

// How the writing of the lines ended.
enum class InfoLinesEnd {
  kWritten,        // every line whose reading could be taken
  kInterfaceGone,  // a reading no longer had the interface: no later line was read or written
};

// The lines of one entry of the monitor window's list, handed to `write`: with no interface
// index "All Interfaces", which is line 0 alone with kNoInterfaceSelected. Otherwise every line
// takes a reading of its own from `read` and shows the interface of that index wherever it
// stands in that reading, so that the thirteen lines describe one link while others come, go and
// move up. A line whose reading failed is not written, so it keeps what it showed.
InfoLinesEnd WriteInfoLines(std::optional<int32_t> interfaceIndex, const InfoReading& read,
                            const InfoWriter& write, Locale& locale);

}  // namespace lintrel
