// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "stats/CInterfaces.h"

namespace lintrel {

// One reading as text for a terminal or a script (lintrel-cli interfaces). Every number is shown
// as the unsigned value the platform reported; the record keeps the signed form.

// A table with a heading line and one line per record: its position in the reading (what the
// monitor window's list and --interface count by), index, description (up to its NUL), type,
// MTU, speed, address, admin and operational status, bytes and packets in and out. The speed
// and the bytes are the record's 64-bit figures.
std::string InterfacesTable(const CInterfaces& reading);

// A JSON array with one object per record: "Position" (from 1), the record's 22 property names,
// then "BytesReceived" and "BytesSent", its 64-bit counts. "Speed" is the 64-bit speed. LastChange is ISO 8601 local
// date-time text; the name and the description end before their first NUL and lose the blanks
// after their last character.
std::string InterfacesJson(const CInterfaces& reading);

// Why a reading failed, from CIpHelper::LastError and LastFailure: "error 50, the system gives no
// interface table to this program", then ": " and the system's words when it gave any.
std::string ReadingErrorText(uint32_t error, const std::string& systemWords);

// An OLE Automation date as ISO 8601 text to the second, "1899-12-30T00:00:00", taken apart as
// SplitOleDate does.
std::string IsoDateTime(double oleDate);

// Text as a quoted JSON string.
std::string JsonString(const std::string& text);

// Text as a terminal may be given it: a link's name or alias is anyone's bytes, and a control
// character among them would split the table or drive the terminal (set its title, clear the
// screen). Tab, line feed and carriage return show as \t, \n and \r, the other C0 controls
// and DEL as \xHH, the C1 controls as \uHHHH, and each malformed UTF-8 sequence as U+FFFD;
// everything else, backslashes too, is unchanged.
std::string TerminalText(std::string_view text);

}  // namespace lintrel
