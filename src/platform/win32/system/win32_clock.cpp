// SPDX-License-Identifier: MIT
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/system.h"
#include "text/local_seconds.h"
#include "text/ole_date.h"

namespace lintrel {

namespace {

// FILETIME counts 100-nanosecond steps from 1601-01-01 UTC, 11,644,473,600 seconds before 1970.
constexpr int64_t kFileTimeStepsPerSecond = 10'000'000;
constexpr int64_t kUnixEpochInFileTime = 11'644'473'600LL * kFileTimeStepsPerSecond;

// How far apart two processes may compute the boot's moment from the system time and the tick
// count, which move on different interrupts; the boot is named by its moment to this step.
constexpr int64_t kBootStepSeconds = 10;

// Where Windows keeps a count of its boots: a DWORD the system adds one to as it starts, which
// no setting of the clock touches. Microsoft does not document it; Wine has none.
constexpr wchar_t kBootCountKey[] =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management\\"
    L"PrefetchParameters";
constexpr wchar_t kBootCountValue[] = L"BootId";

std::optional<DWORD> BootCount() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kBootCountKey, 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD count = 0, type = 0, size = sizeof(count);
  const LONG status =
      RegQueryValueExW(key, kBootCountValue, nullptr, &type, reinterpret_cast<BYTE*>(&count),
                       &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(count)) return std::nullopt;
  return count;
}

int64_t UnixSecondsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const int64_t steps =
      static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
  return (steps - kUnixEpochInFileTime) / kFileTimeStepsPerSecond;
}

// The system time that GetLocalTime gives moves on the same clock interrupt as the window
// timers, so a timer armed from its milliseconds wakes once it shows the next second.
class Win32Clock : public Clock {
 public:
  int64_t LocalSeconds() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return LocalSecondsOf(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                          local.wSecond);
  }

  int MillisecondsIntoSecond() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return local.wMilliseconds;
  }

  // The performance counter, to the millisecond: GetTickCount64 moves in steps of the clock
  // interrupt (about 16 ms), a large part of the few milliseconds two readings can lie apart.
  int64_t MonotonicMilliseconds() override {
    LARGE_INTEGER counter{}, frequency{};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    // In two parts, so that a counter of many days at a high frequency does not overflow.
    const int64_t ticks = counter.QuadPart, perSecond = frequency.QuadPart;
    return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
  }

  int64_t UnixSeconds() override { return UnixSecondsNow(); }

  int64_t LocalSecondsAt(int64_t unixSeconds) override {
    const uint64_t steps =
        static_cast<uint64_t>(unixSeconds * kFileTimeStepsPerSecond + kUnixEpochInFileTime);
    const FILETIME at{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
    SYSTEMTIME utc{}, local{};
    if (!FileTimeToSystemTime(&at, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
      return unixSeconds + kUnixEpochOleDay * kSecondsPerDay;
    }
    return LocalSecondsOf(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                          local.wSecond);
  }

  // The system's count of its boots. Where there is none, the boot's moment, the system time
  // less the milliseconds since the start, to the nearest step: setting the clock moves that,
  // so a program started after the clock was set names the boot anew and counts its counters
  // again from the boot. (Should the count fail to move at a reboot, the accounting still sees
  // the new boot: the marks of the one before lie ahead of its monotonic clock.)
  std::string BootId() override {
    if (bootId_.empty()) {
      if (const std::optional<DWORD> count = BootCount()) {
        bootId_ = "windows-boot-" + std::to_string(*count);
      } else {
        const int64_t bootSeconds =
            UnixSecondsNow() - static_cast<int64_t>(GetTickCount64() / 1000);
        const int64_t step = (bootSeconds + kBootStepSeconds / 2) / kBootStepSeconds;
        bootId_ = "boot-" + std::to_string(step * kBootStepSeconds);
      }
    }
    return bootId_;
  }

 private:
  std::string bootId_;
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<Win32Clock>(); }

}  // namespace lintrel
