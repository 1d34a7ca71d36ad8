// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/process.h"
#include "platform/system.h"
#include "platform/win32/system/wide_text.h"
#include "text/ascii_text.h"

namespace lintrel {

namespace {

// In the session's own namespace: another user's copy on the same machine does not count.
constexpr const char* kRunningMutex = "Local\\QuenLintrel.Running";

// Read wide, so that a folder of letters outside the ANSI code page keeps them, and handed on as
// UTF-8 like every text of the core.
std::string ModuleFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A full buffer may hold a cut path: try again with more room.
    if (length < path.size()) {
      path.resize(length);
      return win32::Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

// The command line after the program's own name (quoted or not) and the blanks after it. Quotes
// and blanks are single bytes in UTF-8 and never part of another character.
std::string ArgumentText(const std::string& line) {
  const char* p = line.c_str();
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && !IsBlank(*p)) ++p;
  }
  while (IsBlank(*p)) ++p;
  return p;
}

class Win32Process : public Process {
 public:
  // A drive's root keeps its backslash (C:\), any other folder is written without one.
  std::string ProgramFolder() override {
    const std::string file = ModuleFile();
    const size_t separator = file.find_last_of("\\/");
    if (separator == std::string::npos) return {};
    const bool driveRoot = separator == 2 && file[1] == ':';
    return file.substr(0, driveRoot ? separator + 1 : separator);
  }
  char PathSeparator() override { return '\\'; }
  std::string AutorunProgramName() override { return "Lintrel.exe"; }
  std::string CommandLineText() override {
    const wchar_t* line = GetCommandLineW();
    return ArgumentText(line != nullptr ? win32::Narrow(line) : std::string());
  }

  // The mutex lives as long as this process holds its handle: it is never closed on purpose,
  // and the system drops it however the process ends.
  CopyClaim ClaimSingleCopy(std::string& /*why*/) override {
    if (running_ != nullptr) return CopyClaim::kClaimed;
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, kRunningMutex);
    const DWORD error = GetLastError();
    if (mutex == nullptr) {
      // Made by a copy with more rights; any other failure lets the program start.
      return error == ERROR_ACCESS_DENIED ? CopyClaim::kAnotherCopy : CopyClaim::kClaimed;
    }
    if (error == ERROR_ALREADY_EXISTS) {
      CloseHandle(mutex);
      return CopyClaim::kAnotherCopy;
    }
    running_ = mutex;
    return CopyClaim::kClaimed;
  }

  void Exit(int status) override {
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(status));
  }

 private:
  HANDLE running_ = nullptr;
};

}  // namespace

std::unique_ptr<Process> MakeSystemProcess(int /*argc*/, char** /*argv*/) {
  return std::make_unique<Win32Process>();
}

}  // namespace lintrel
