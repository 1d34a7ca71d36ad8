// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "platform/process.h"
#include "platform/registry.h"

namespace lintrel {

// The program's own folder, ending in exactly one separator.
std::string SettleAppPath(Process& process);

// The autorun command for a program in appPath: appPath followed by the program's file name,
// inside double quotes when it holds a blank (so that Windows cannot start a shorter path).
std::string AutorunCommand(const std::string& appPath, const std::string& programName);

using RegistryData = std::variant<std::string, int32_t>;

// Writes one value under HKEY_LOCAL_MACHINE\keyName. True when it was written; otherwise one
// line on standard error says where it was to go and why it could not be written.
bool WriteMachineValue(Registry& registry, const std::string& keyName, const std::string& valueName,
                       const RegistryData& value, uint32_t valueType);
// Writes one value into an open key; the registry's result code (0 on success). Types other than
// REG_SZ and REG_DWORD write nothing and give 0.
long SetRegistryValue(Registry& registry, Registry::Key key, const std::string& valueName,
                      uint32_t valueType, const RegistryData& value);

// Ends the whole program at once: no close-request handler runs.
void EndApplication(Process& process, int status = 0);

}  // namespace lintrel
