#include <cstdio>
#include <string>
#include <vector>

#include "cli/verbs.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fprintf(stderr,
                 "usage: lintrel-cli interfaces [--json]\n"
                 "       lintrel-cli watch [--interface N] [--count N] [--json]\n"
                 "       lintrel-cli info [--interface N] [--json]\n"
                 "info: the information window's lines for entry N of the interface list (1, the\n"
                 "  first interface, by default; 0 All Interfaces); --json gives a list of\n"
                 "  {\"line\", \"name\", \"value\", \"text\"} objects, the value null where\n"
                 "  the line shows no figure of the interface\n");
    return 2;
  }
  const std::string verb = args.front();
  args.erase(args.begin());
  if (verb == "interfaces") return lintrel::cli::RunInterfaces(args);
  if (verb == "watch") return lintrel::cli::RunWatch(args);
  if (verb == "info") return lintrel::cli::RunInfo(args);
  std::fprintf(stderr, "lintrel-cli: unknown command '%s'\n", verb.c_str());
  return 2;
}
