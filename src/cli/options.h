// SPDX-License-Identifier: MIT
#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/CIpHelper.h"
#include "stats/interface_choice.h"

namespace lintrel::cli {

// What every verb shares: its options, its usage errors, its failed readings, its output.

// One line on standard error after "lintrel-cli VERB: ", then the line that points to the help;
// returns 2, the status of a usage error. The message is shown as TerminalText shows text.
int UsageError(std::string_view verb, const std::string& message);

struct OptionRule {
  std::string_view name;  // "--count"
  bool takesValue = false;
};

// The options given, by name, each with its value ("" for one that takes none); a value comes
// as the next argument or after "=" (--count 2, --count=2). A repeated option's last value
// counts. Nothing, after a usage error, for an unknown option, a value missing or one given to
// an option that takes none.
using GivenOptions = std::map<std::string, std::string, std::less<>>;
std::optional<GivenOptions> ParseOptions(std::string_view verb,
                                         const std::vector<std::string>& args,
                                         std::initializer_list<OptionRule> rules);

// A whole decimal number of at least `least`, with nothing around it.
std::optional<int> WholeNumber(std::string_view text, int least);

// The value of a numeric option (`name`, as "--count"): a whole decimal number from `least` to
// the largest an int holds, with nothing around it. Nothing, after a usage error that says
// whether the text was no such number or a number too large, otherwise.
std::optional<int> WholeNumberOption(std::string_view verb, std::string_view name,
                                     const std::string& text, int least);

// The first reading of a verb: the entry named by --interface in it (`text`), after a usage
// error when it names none, or after the reading's failure and its cause (status 1). `status`
// is left as the verb must end when nothing is given back.
std::optional<InterfaceChoice> ChooseFromFirstReading(std::string_view verb, CIpHelper& helper,
                                                      std::string_view text, int& status);

// The line that says a reading failed and why, on standard error.
void ReportFailedReading(std::string_view verb, const CIpHelper& helper);

// The line that says the chosen interface is no longer in the readings, on standard error.
void ReportInterfaceGone(std::string_view verb, const InterfaceChoice& choice);

// All of the text on standard output, flushed: false when it did not reach its reader.
bool WriteOut(const std::string& text);

}  // namespace lintrel::cli
