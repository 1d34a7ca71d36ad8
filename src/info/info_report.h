// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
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

// The value of line 0..12 for this record, as the line shows it. The counters are the platform's
// unsigned numbers (4,294,967,295, never -1); the speed and the byte counts are the 64-bit ones
// where the platform has them. Speed and the byte counts are grouped in thousands with the locale's
// separator, and 0 shows as nothing at all; the other numbers are plain digits. The description
// ends before its first NUL, which a label could not show.
std::string InfoValue(int line, const CInterface& record, Locale& locale);

// The label of line 0..12 followed by its value.
std::string InfoLine(int line, const CInterface& record, Locale& locale);

// A new reading for the given line.
using InfoReading = std::function<std::shared_ptr<CInterfaces>(int line)>;
using InfoWriter = std::function<void(int line, const std::string& text)>;

// The lines of the entry at `position` of the monitor window's list (0 "All Interfaces", k the
// k-th interface of a reading, -1 nothing chosen), handed to `write`. For position 0 only line 0,
// with kNoInterfaceSelected. Otherwise every line takes a reading of its own from `read` and
// shows the interface as that reading has it; a line whose reading lacks the position (a failed
// reading, a shorter table, nothing chosen) is not written, so it keeps what it showed.
void WriteInfoLines(int position, const InfoReading& read, const InfoWriter& write,
                    Locale& locale);

}  // namespace lintrel
