// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

#include "platform/http_server.h"
#include "cli/shared_reading.h"

namespace lintrel {

// The answer of `lintrel-cli serve` to a request: GET (or HEAD) /metrics gives the reading as a
// metrics page in the form the Accept header asks for; a reading that failed gives 503 with its
// cause, so the scraper marks the target down rather than storing stale or missing counters;
// another path 404, another method on /metrics 405.
HttpAnswer AnswerRequest(const HttpRequest& request, const Reading& reading,
                         std::string_view version);

// Whether the request asks for the page, so that a reading is taken only for those that do.
bool AsksForMetrics(const HttpRequest& request);

}  // namespace lintrel
