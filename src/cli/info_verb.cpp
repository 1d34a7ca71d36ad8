// lintrel-cli info: the information window's lines for one entry of the monitor window's list,
// written by the same steps that write the window's.
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/verbs.h"
#include "info/info_report.h"
#include "platform/system.h"
#include "stats/CIpHelper.h"
#include "stats/interfaces_report.h"

namespace lintrel::cli {
namespace {

constexpr std::string_view kInterfaceOption = "--interface";

struct InfoOptions {
  int entry = 1;  // 0 All Interfaces, N the record at position N of a reading
  bool json = false;
};

// A whole number of 0 or more, nothing else around it.
std::optional<int> ParseEntry(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<InfoOptions> ParseOptions(const std::vector<std::string>& args) {
  InfoOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (option == "--json") {
      options.json = true;
      continue;
    }
    std::string_view value;
    if (option == kInterfaceOption) {
      if (i + 1 == args.size()) {
        std::fprintf(stderr, "lintrel-cli info: --interface needs a value\n");
        return std::nullopt;
      }
      value = args[++i];
    } else if (option.substr(0, kInterfaceOption.size() + 1) == "--interface=") {
      value = option.substr(kInterfaceOption.size() + 1);
    } else {
      std::fprintf(stderr, "lintrel-cli info: unknown option '%s'\n", args[i].c_str());
      return std::nullopt;
    }
    const std::optional<int> entry = ParseEntry(value);
    if (!entry) {
      std::fprintf(stderr,
                   "lintrel-cli info: --interface needs a whole number of 0 or more, not '%.*s'\n",
                   static_cast<int>(value.size()), value.data());
      return std::nullopt;
    }
    options.entry = *entry;
  }
  return options;
}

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
  const std::optional<InfoOptions> options = ParseOptions(args);
  if (!options) return 2;

  const std::unique_ptr<InterfaceTableService> table = MakeSystemInterfaceTable();
  const std::unique_ptr<Locale> locale = MakeSystemLocale();
  CIpHelper helper(*table, *locale);
  std::shared_ptr<CInterfaces> lastReading;
  std::vector<std::pair<int, std::string>> lines;
  WriteInfoLines(
      options->entry,
      [&] { return lastReading = helper.Interfaces(); },
      [&](int line, const std::string& text) { lines.emplace_back(line, text); }, *locale);

  // Entry 0 writes one line; an interface all thirteen, unless readings lacked it.
  const bool complete = options->entry == 0 || lines.size() == kInfoLineCount;
  if (!complete) {
    if (helper.LastReadingFailed()) {
      std::fprintf(stderr, "lintrel-cli info: the interface table could not be read\n");
    } else {
      std::fprintf(stderr, "lintrel-cli info: interface %d is not in the reading (%d interfaces)\n",
                   options->entry, static_cast<int>(lastReading->Count()));
    }
  }
  // A reading without the entry prints nothing at all, rather than an empty list.
  if (lines.empty()) return 1;
  std::string text;
  if (options->json) {
    text = Json(lines);
  } else {
    for (const auto& [line, lineText] : lines) text += lineText + '\n';
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return 1;
  }
  return complete ? 0 : 1;
}

}  // namespace lintrel::cli
