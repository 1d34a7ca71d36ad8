// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <variant>

#include "stats/interfaces_report.h"

namespace lintrel::cli {

int UsageError(std::string_view verb, const std::string& message) {
  std::fprintf(stderr, "lintrel-cli %.*s: %s\nTry 'lintrel-cli --help' for more information.\n",
               static_cast<int>(verb.size()), verb.data(), TerminalText(message).c_str());
  return 2;
}

std::optional<GivenOptions> ParseOptions(std::string_view verb,
                                         const std::vector<std::string>& args,
                                         std::initializer_list<OptionRule> rules) {
  GivenOptions given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const OptionRule* rule = nullptr;
    for (const OptionRule& candidate : rules) {
      if (candidate.name == name) rule = &candidate;
    }
    if (rule == nullptr) {
      UsageError(verb, "unknown option '" + std::string(arg) + "'");
      return std::nullopt;
    }
    std::string value;
    if (!rule->takesValue) {
      if (equals != std::string_view::npos) {
        UsageError(verb, std::string(name) + " takes no value");
        return std::nullopt;
      }
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      UsageError(verb, std::string(name) + " needs a value");
      return std::nullopt;
    }
    given.insert_or_assign(std::string(name), std::move(value));
  }
  return given;
}

std::optional<int> WholeNumber(std::string_view text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || error != std::errc() ||
      end != text.data() + text.size() || value < least) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> WholeNumberOption(std::string_view verb, std::string_view name,
                                     const std::string& text, int least) {
  if (const std::optional<int> value = WholeNumber(text, least)) return value;
  int ignored = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ignored);
  const bool whole = !text.empty() && text.front() != '-' && end == text.data() + text.size();
  if (whole && error == std::errc::result_out_of_range) {
    UsageError(verb, std::string(name) + " " + text + " is too large: at most " +
                         std::to_string(std::numeric_limits<int>::max()));
  } else {
    UsageError(verb, std::string(name) + " needs a whole number of " + std::to_string(least) +
                         " or more, not '" + text + "'");
  }
  return std::nullopt;
}

std::optional<InterfaceChoice> ChooseFromFirstReading(std::string_view verb, CIpHelper& helper,
                                                      std::string_view text, int& status) {
  const std::shared_ptr<CInterfaces> reading = helper.Interfaces();
  if (helper.LastReadingFailed()) {
    ReportFailedReading(verb, helper);
    status = 1;
    return std::nullopt;
  }
  auto choice = ChooseInterface(*reading, text);
  if (const auto* reason = std::get_if<std::string>(&choice)) {
    const std::string option = text.empty() ? "--interface" : "--interface " + std::string(text);
    status = UsageError(verb, option + ": " + *reason);
    return std::nullopt;
  }
  return std::get<InterfaceChoice>(std::move(choice));
}

void ReportFailedReading(std::string_view verb, const CIpHelper& helper) {
  std::fprintf(stderr, "lintrel-cli %.*s: the interface table could not be read (%s)\n",
               static_cast<int>(verb.size()), verb.data(),
               ReadingErrorText(helper.LastError(), helper.LastFailure()).c_str());
}

void ReportInterfaceGone(std::string_view verb, const InterfaceChoice& choice) {
  std::fprintf(stderr, "lintrel-cli %.*s: interface %s (index %d) went away\n",
               static_cast<int>(verb.size()), verb.data(), TerminalText(choice.name).c_str(),
               static_cast<int>(choice.index));
}

bool WriteOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

}  // namespace lintrel::cli
