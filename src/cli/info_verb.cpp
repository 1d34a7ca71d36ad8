// SPDX-License-Identifier: MIT
// lintrel-cli info: the information window's lines for one entry of the monitor window's list,
// written by the same steps that write the window's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "cli/verbs.h"
#include "info/info_report.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "stats/interfaces_report.h"

namespace lintrel::cli {
namespace {

std::string Json(const std::vector<std::pair<int, std::string>>& lines) {
  std::string text = "[";
  bool first = true;
  for (const auto& [line, lineText] : lines) {
    const std::string_view label = kInfoLabels[line];
    const bool labelled = lineText.compare(0, label.size(), label) == 0;
    // The name is the label without its ": ".
    const std::string name(label.substr(0, label.size() - 2));
    const std::string value = labelled ? JsonString(lineText.substr(label.size())) : "null";
    text += first ? "\n" : ",\n";
    first = false;
    text += "  {\"line\": " + std::to_string(line) + ", \"name\": " + JsonString(name) +
            ", \"value\": " + value + ", \"text\": " + JsonString(lineText) + "}";
  }
  text += "\n]\n";
  return text;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) {
  const std::optional<GivenOptions> options =
      ParseOptions("info", args, {{"--interface", true}, {"--json"}});
  if (!options) return 2;
  const auto named = options->find("--interface");

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);
  int status = 0;
  const std::optional<InterfaceChoice> choice = ChooseFromFirstReading(
      "info", helper, named == options->end() ? "1" : std::string_view(named->second), status);
  if (!choice) return status;

  // Each line follows the chosen interface by its index, which stays with it while the links
  // before it come and go, so that all thirteen describe the one link.
  std::optional<int32_t> index;
  if (choice->position != 0) index = choice->index;
  bool failureReported = false;
  std::vector<std::pair<int, std::string>> lines;
  const InfoLinesEnd end = WriteInfoLines(
      index,
      [&](int /*line*/) -> std::shared_ptr<CInterfaces> {
        std::shared_ptr<CInterfaces> reading = helper.Interfaces();
        if (!helper.LastReadingFailed()) return reading;
        if (!failureReported) ReportFailedReading("info", helper);
        failureReported = true;
        return nullptr;
      },
      [&](int line, const std::string& text) { lines.emplace_back(line, text); }, *locale);
  if (end == InfoLinesEnd::kInterfaceGone) ReportInterfaceGone("info", *choice);

  // The lines it has are all of the chosen interface: they are shown even where others are
  // missing, and the status tells.
  const bool complete = end == InfoLinesEnd::kWritten && !failureReported;
  // A reading without the entry prints nothing at all, rather than an empty list.
  if (lines.empty()) return 1;
  std::string text;
  if (options->contains("--json")) {
    text = Json(lines);
  } else {
    for (const auto& [line, lineText] : lines) text += TerminalText(lineText) + '\n';
  }
  if (!WriteOut(text)) return 1;
  return complete ? 0 : 1;
}

}  // namespace lintrel::cli
