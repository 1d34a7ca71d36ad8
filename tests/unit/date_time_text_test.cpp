// SPDX-License-Identifier: MIT
#include "text/date_time_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "fake/fake_locale.h"

namespace lintrel {
namespace {

TEST(GeneralDateTimeText, WritesDateTimeOrEitherAloneInTheLocalesFormsOrTheFixedOnes) {
  const struct {
    double oleDate;
    const char* userForms;  // the fake's United States forms
    const char* fixedForms;  // a locale without forms of its own
  } cases[] = {
      // Day 0 shows the time alone, also at 00:00:00; a whole day shows the date alone.
      {0.0, "12:00:00 AM", "00:00:00"},
      {0.5, "12:00:00 PM", "12:00:00"},
      {36526.0, "1/1/2000", "2000-01-01"},
      {36526.5, "1/1/2000 12:00:00 PM", "2000-01-01 12:00:00"},
      {36526.0 + 13.0 / 24 + 5.0 / 1440 + 9.0 / 86400, "1/1/2000 1:05:09 PM",
       "2000-01-01 13:05:09"},
      // 1900 was no leap year: day 60 is the 28th of February, day 61 the 1st of March.
      {60.0, "2/28/1900", "1900-02-28"},
      {61.0, "3/1/1900", "1900-03-01"},
      {36585.0, "2/29/2000", "2000-02-29"},
      // Before day 0 the whole days count back and the fraction forward from that day's start.
      {-1.0, "12/29/1899", "1899-12-29"},
      {-1.25, "12/29/1899 6:00:00 AM", "1899-12-29 06:00:00"},
      {-2.75, "12/28/1899 6:00:00 PM", "1899-12-28 18:00:00"},
      {-0.5, "12:00:00 PM", "12:00:00"},  // still day 0: the time alone
      // To the nearest second; half a second before midnight is the next day's date alone.
      {36526.0 - 0.4 / 86400, "1/1/2000", "2000-01-01"},
      {36526.0 + 0.6 / 86400, "1/1/2000 12:00:01 AM", "2000-01-01 00:00:01"},
      // The ends of the date type, and what lies beyond them or is no number: day 0.
      {-657434.0, "1/1/100", "0100-01-01"},
      {2958465.0 + 86399.0 / 86400, "12/31/9999 11:59:59 PM", "9999-12-31 23:59:59"},
      {-657435.0, "12:00:00 AM", "00:00:00"},
      {2958466.0, "12:00:00 AM", "00:00:00"},
      {1e300, "12:00:00 AM", "00:00:00"},
      {std::numeric_limits<double>::quiet_NaN(), "12:00:00 AM", "00:00:00"},
  };
  FakeLocale user;
  FakeLocale none;
  none.dateForms = false;
  for (const auto& c : cases) {
    EXPECT_EQ(GeneralDateTimeText(c.oleDate, user), c.userForms) << c.oleDate;
    EXPECT_EQ(GeneralDateTimeText(c.oleDate, none), c.fixedForms) << c.oleDate;
  }
}

// A locale may have one form and lack the other (a date it cannot write).
class DateOnlyLocale : public FakeLocale {
 public:
  std::string LongTime(int, int, int) override { return {}; }
};

TEST(GeneralDateTimeText, FallsBackForTheMissingFormAlone) {
  DateOnlyLocale locale;
  EXPECT_EQ(GeneralDateTimeText(36526.5, locale), "1/1/2000 12:00:00");
}

}  // namespace
}  // namespace lintrel
