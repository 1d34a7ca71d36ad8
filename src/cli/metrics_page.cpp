// SPDX-License-Identifier: MIT
#include "cli/metrics_page.h"

#include "stats/interfaces_report.h"
#include "cli/metrics_exposition.h"

namespace lintrel {
namespace {

constexpr std::string_view kPath = "/metrics";
constexpr std::string_view kPlainText = "text/plain; charset=utf-8";

bool IsRead(const HttpRequest& request) {
  return request.method == "GET" || request.method == "HEAD";
}

}  // namespace

bool AsksForMetrics(const HttpRequest& request) {
  return request.path == kPath && IsRead(request);
}

HttpAnswer AnswerRequest(const HttpRequest& request, const Reading& reading,
                         std::string_view version) {
  if (request.path != kPath) {
    return {404, std::string(kPlainText), "", "Not found: the metrics are at /metrics.\n"};
  }
  if (!IsRead(request)) {
    return {405, std::string(kPlainText), "GET, HEAD", "Only GET and HEAD are answered.\n"};
  }
  if (!reading.interfaces) {
    return {503, std::string(kPlainText), "",
            "The interface table could not be read (" +
                ReadingErrorText(reading.error, reading.failure) + ").\n"};
  }
  const ExpositionFormat format = FormatAskedFor(request.accept);
  return {200, std::string(ContentTypeOf(format)), "",
          WriteExposition(*reading.interfaces, version, format, reading.usage)};
}

}  // namespace lintrel
