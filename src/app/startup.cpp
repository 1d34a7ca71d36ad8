// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "text/ascii_text.h"

namespace lintrel {

namespace {

constexpr long kErrorInvalidParameter = 87;

bool HoldsBlank(const std::string& text) { return std::any_of(text.begin(), text.end(), IsBlank); }

// The switches' one word: where the value was to go and why it could not, in the service's own
// words where it has them, else the key's path and the error's number.
void ReportFailedWrite(Registry& registry, const std::string& valuePath, long error) {
  std::string why = registry.LastWriteError();
  if (why.empty()) {
    const char* meaning = error == 2 ? " (not found)" : error == 5 ? " (access denied)" : "";
    why = "HKEY_LOCAL_MACHINE\\" + valuePath + ": error " + std::to_string(error) + meaning;
  }
  std::fprintf(stderr, "lintrel: the autorun value could not be written: %s\n", why.c_str());
}

// A REG_DWORD from text takes only a whole decimal number that fits: anything else would write a
// number the caller never meant.
bool ToDword(const RegistryData& value, int32_t* number) {
  if (const auto* whole = std::get_if<int32_t>(&value)) {
    *number = *whole;
    return true;
  }
  const std::string& text = std::get<std::string>(value);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *number);
  return error == std::errc() && stop == end && !text.empty();
}

}  // namespace

std::string SettleAppPath(Process& process) {
  const char separator = process.PathSeparator();
  std::string path = process.ProgramFolder();
  while (!path.empty() && path.back() == separator) path.pop_back();
  path += separator;
  return path;
}

std::string AutorunCommand(const std::string& appPath, const std::string& programName) {
  const std::string program = appPath + programName;
  return HoldsBlank(program) ? '"' + program + '"' : program;
}

bool WriteMachineValue(Registry& registry, const std::string& keyName, const std::string& valueName,
                       const RegistryData& value, uint32_t valueType) {
  Registry::Key key = 0;
  long result = registry.OpenKey(Registry::kLocalMachine, keyName, 0, Registry::kSetValue, &key);
  if (result == 0) {
    result = SetRegistryValue(registry, key, valueName, valueType, value);
    registry.CloseKey(key);
  }
  if (result != 0) ReportFailedWrite(registry, keyName + "\\" + valueName, result);
  return result == 0;
}

long SetRegistryValue(Registry& registry, Registry::Key key, const std::string& valueName,
                      uint32_t valueType, const RegistryData& value) {
  if (valueType == Registry::kString) {
    // The program's texts are UTF-8 on every platform; the Windows service converts them for
    // the wide call. The size counts the one NUL that ends the text.
    std::string text = std::holds_alternative<std::string>(value)
                           ? std::get<std::string>(value)
                           : std::to_string(std::get<int32_t>(value));
    text.push_back('\0');
    return registry.SetValue(key, valueName, 0, valueType,
                             reinterpret_cast<const uint8_t*>(text.data()),
                             static_cast<uint32_t>(text.size()));
  }
  if (valueType == Registry::kDword) {
    int32_t number = 0;
    if (!ToDword(value, &number)) return kErrorInvalidParameter;
    const auto bits = static_cast<uint32_t>(number);
    const uint8_t littleEndian[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                     static_cast<uint8_t>(bits >> 16),
                                     static_cast<uint8_t>(bits >> 24)};
    return registry.SetValue(key, valueName, 0, valueType, littleEndian, sizeof littleEndian);
  }
  return 0;
}

void EndApplication(Process& process, int status) { process.Exit(status); }

}  // namespace lintrel
