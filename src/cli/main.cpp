#include <cstdio>
#include <string>
#include <vector>

#include "cli/verbs.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fprintf(stderr, "usage: lintrel-cli interfaces [--json] | watch [--interface N] [--count N] [--json]\n");
    return 2;
  }
  const std::string verb = args.front();
  args.erase(args.begin());
  if (verb == "interfaces") return lintrel::cli::RunInterfaces(args);
  if (verb == "watch") return lintrel::cli::RunWatch(args);
  std::fprintf(stderr, "lintrel-cli: unknown command '%s'\n", verb.c_str());
  return 2;
}
