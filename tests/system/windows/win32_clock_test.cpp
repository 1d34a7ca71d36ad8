// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/system.h"

namespace lintrel {
namespace {

// The local time as FILETIME counts it: 100-nanosecond steps since 1 January 1601, which is
// 109,205 days before 30 December 1899.
int64_t LocalSecondsFromFileTime() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  FILETIME file{};
  SystemTimeToFileTime(&local, &file);
  const int64_t ticks = (static_cast<int64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  return ticks / 10000000 - 109205LL * 86400;
}

TEST(Win32Clock, CountsTheLocalWallClockFromTheZeroDate) {
  const auto clock = MakeSystemClock();

  const int64_t before = LocalSecondsFromFileTime();
  const int64_t seconds = clock->LocalSeconds();
  const int64_t after = LocalSecondsFromFileTime();

  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

// The monotonic milliseconds are the performance counter's, which no setting of the wall clock
// moves.
TEST(Win32Clock, GivesThePerformanceCounterInMilliseconds) {
  const auto clock = MakeSystemClock();
  const auto counterMs = [] {
    LARGE_INTEGER counter{}, frequency{};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<int64_t>(static_cast<long double>(counter.QuadPart) * 1000 /
                                static_cast<long double>(frequency.QuadPart));
  };
  for (int reading = 0; reading < 3; ++reading) {
    const int64_t before = counterMs();
    const int64_t ms = clock->MonotonicMilliseconds();
    const int64_t after = counterMs();
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after);
    Sleep(20);
  }
}

// The system's count of its boots, which Wine's registry lacks until a test gives it one.
class BootCount {
 public:
  BootCount() {
    RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management\\"
                    L"PrefetchParameters",
                    0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = sizeof(before_);
    had_ = RegQueryValueExW(key_, L"BootId", nullptr, nullptr,
                            reinterpret_cast<BYTE*>(&before_), &size) == ERROR_SUCCESS;
  }
  ~BootCount() {
    if (had_) {
      Set(before_);
    } else {
      Remove();
    }
    RegCloseKey(key_);
  }
  bool Set(DWORD count) {
    return RegSetValueExW(key_, L"BootId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                          sizeof(count)) == ERROR_SUCCESS;
  }
  void Remove() { RegDeleteValueW(key_, L"BootId"); }

 private:
  HKEY key_ = nullptr;
  DWORD before_ = 0;
  bool had_ = false;
};

// Where the system counts its boots, a boot is named by the count, which no setting of the
// clock moves; a boot is another once the count is.
TEST(Win32Clock, NamesTheBootByTheSystemsCountOfBoots) {
  BootCount count;
  ASSERT_TRUE(count.Set(41));
  EXPECT_EQ(MakeSystemClock()->BootId(), "windows-boot-41");
  ASSERT_TRUE(count.Set(42));
  EXPECT_EQ(MakeSystemClock()->BootId(), "windows-boot-42");
}

// Now in UTC and the local time of now agree with the local clock; without a count of boots,
// the boot is named by its moment, the same by every reading (and every process: the moment is
// rounded).
TEST(Win32Clock, GivesTheUniversalSecondsTheirLocalTimeAndTheBoot) {
  BootCount count;
  count.Remove();
  const auto clock = MakeSystemClock();
  const int64_t before = LocalSecondsFromFileTime();
  const int64_t local = clock->LocalSecondsAt(clock->UnixSeconds());
  const int64_t after = LocalSecondsFromFileTime();
  EXPECT_GE(local, before);
  EXPECT_LE(local, after);

  const std::string boot = clock->BootId();
  EXPECT_EQ(boot.rfind("boot-", 0), 0u) << boot;
  EXPECT_EQ(MakeSystemClock()->BootId(), boot);
}

}  // namespace
}  // namespace lintrel
