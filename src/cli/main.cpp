// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/verbs.h"
#include "lintrel_version.h"

namespace {

constexpr const char* kUsage =
    "Usage: lintrel-cli interfaces [--json]\n"
    "       lintrel-cli watch [--interface N|NAME] [--count N] [--json]\n"
    "       lintrel-cli info [--interface N|NAME] [--json]\n"
    "       lintrel-cli usage [--interface N|NAME] [--hours|--days|--months] [--json]\n"
    "       lintrel-cli record\n"
    "       lintrel-cli serve [--listen ADDRESS:PORT]\n"
    "Shows the network traffic of this computer in a terminal, as the Lintrel window does.\n"
    "\n"
    "  interfaces  one reading of the interface table; its first column, #, is the\n"
    "              position that --interface takes\n"
    "  watch       the window's eight figures after every second, until it is ended\n"
    "  info        the information window's thirteen lines about one interface\n"
    "  usage       the bytes recorded: the last 24 hours, the last 30 days (the\n"
    "              default) or every month, received, sent and total\n"
    "  record      records the usage until it is ended (SIGTERM, SIGINT)\n"
    "  serve       every interface's counters for Prometheus at /metrics over HTTP,\n"
    "              until it is ended\n"
    "\n"
    "  --interface N|NAME  the entry of the window's list: N its position (0 All\n"
    "                      Interfaces, 1 the first interface, as interfaces numbers\n"
    "                      them), or the interface's name (eth0), or else the\n"
    "                      description the list shows; watch: 0 by default, following\n"
    "                      the interface chosen at its start; info: 1 by default;\n"
    "                      usage: also the name of an interface that is gone\n"
    "  --count N           watch: end after N seconds (1 to 2147483647)\n"
    "  --listen ADDRESS:PORT  serve: where to listen, 127.0.0.1:9469 by default (this\n"
    "                      computer only); [::1]:9469 for IPv6, 0.0.0.0:9469 for all\n"
    "  --json              JSON instead of text (the README describes every field)\n"
    "  -h, --help          show this help and end\n"
    "  --version           show the version and end\n"
    "An option's value follows it as the next argument or after '=' (--count=5).\n"
    "\n"
    "Exit status: 0 done; 1 the table or the usage database could not be read or\n"
    "written, the output could not be written, the interface went away, or serve\n"
    "could not listen; 2 a usage error.\n";

constexpr const char* kVersion = "lintrel-cli " LINTREL_VERSION_TEXT "\n"
                                 LINTREL_COPYRIGHT "\n"
                                 "Licensed under the " LINTREL_LICENCE ".\n";

bool AsksForHelp(std::string_view verb) {
  return verb == "--help" || verb == "-h" || verb == "help";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fprintf(stderr, "lintrel-cli: a command is needed: interfaces, watch, info or serve\n"
                         "Try 'lintrel-cli --help' for more information.\n");
    return 2;
  }
  const std::string verb = args.front();
  args.erase(args.begin());
  // Help is answered wherever it is asked among a verb's options, before anything is read.
  const auto helpOption = [](const std::string& arg) { return arg == "--help" || arg == "-h"; };
  if (AsksForHelp(verb) || std::any_of(args.begin(), args.end(), helpOption)) {
    return lintrel::cli::WriteOut(kUsage) ? 0 : 1;
  }
  if (verb == "--version") return lintrel::cli::WriteOut(kVersion) ? 0 : 1;
  if (verb == "interfaces") return lintrel::cli::RunInterfaces(args);
  if (verb == "watch") return lintrel::cli::RunWatch(args);
  if (verb == "info") return lintrel::cli::RunInfo(args);
  if (verb == "usage") return lintrel::cli::RunUsage(args);
  if (verb == "record") return lintrel::cli::RunRecord(args);
  if (verb == "serve") return lintrel::cli::RunServe(args);
  std::fprintf(stderr, "lintrel-cli: unknown command '%s'\n"
                       "Try 'lintrel-cli --help' for more information.\n", verb.c_str());
  return 2;
}
