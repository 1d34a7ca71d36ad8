// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace lintrel {

// A local calendar date and time of day as whole seconds since 30 December 1899 00:00, the count
// the clock service gives.
int64_t LocalSecondsOf(int year, unsigned month, unsigned day, int hour, int minute, int second);

}  // namespace lintrel
