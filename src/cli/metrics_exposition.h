// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/usage_store.h"
#include "stats/CInterfaces.h"
#include "usage/usage_summary.h"

namespace lintrel {

// The two text forms a Prometheus scraper reads.
enum class ExpositionFormat { kPrometheusText, kOpenMetrics };

// OpenMetrics when the scraper's Accept header names it, else the classic text form (which every
// scraper reads, and which a missing or unknown header gets).
ExpositionFormat FormatAskedFor(std::string_view accept);

// The Content-Type of a page in that form.
std::string_view ContentTypeOf(ExpositionFormat format);

// The usage recorded of one interface (by anyone of this user: the window or `record`): the
// bytes of today and of this month, local time.
struct InterfaceUsage {
  UsageInterface link;
  UsageBytes today, thisMonth;
};

// Each interface's usage of today and this month, from the recorded days (`days` from the first
// of this month at least) and today's local day number.
std::vector<InterfaceUsage> UsageOfEachInterface(const std::vector<UsageTotal>& days,
                                                 int32_t today);

// One reading of the interface table as a metrics page: a lintrel_build_info with the version,
// and per interface (labelled by its name) its hardware address and description as an info
// metric, its byte, packet, error and discard counters, its link speed and whether it is up;
// then, where usage is recorded, each interface's bytes of today and this month as gauges (they
// go back to 0 at local midnight and at the first of a month).
std::string WriteExposition(const CInterfaces& reading, std::string_view version,
                            ExpositionFormat format, const std::vector<InterfaceUsage>& usage = {});

}  // namespace lintrel
