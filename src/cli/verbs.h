// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace lintrel::cli {

// Each verb gets the arguments after its own name and returns the process's exit status:
// 0 done, 1 the readings could not be taken, 2 a bad option (after a one-line message on stderr).
int RunInterfaces(const std::vector<std::string>& args);
int RunWatch(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunUsage(const std::vector<std::string>& args);
int RunRecord(const std::vector<std::string>& args);
// Serves until the process is ended; 1 when it cannot listen.
int RunServe(const std::vector<std::string>& args);

}  // namespace lintrel::cli
