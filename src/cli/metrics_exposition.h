// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

#include "stats/CInterfaces.h"

namespace lintrel {

// The two text forms a Prometheus scraper reads.
enum class ExpositionFormat { kPrometheusText, kOpenMetrics };

// OpenMetrics when the scraper's Accept header names it, else the classic text form (which every
// scraper reads, and which a missing or unknown header gets).
ExpositionFormat FormatAskedFor(std::string_view accept);

// The Content-Type of a page in that form.
std::string_view ContentTypeOf(ExpositionFormat format);

// One reading of the interface table as a metrics page: a lintrel_build_info with the version,
// and per interface (labelled by its name) its hardware address and description as an info
// metric, its byte, packet, error and discard counters, its link speed and whether it is up.
std::string WriteExposition(const CInterfaces& reading, std::string_view version,
                            ExpositionFormat format);

}  // namespace lintrel
