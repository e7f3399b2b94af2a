#include <gtest/gtest.h>

#include <string>

#include "platform/ui/locale_dates.h"

namespace {

// Short dates are numbers in the pattern's order, and read back as they
// were written, whatever pattern the locale gives, a month by name too.
TEST(LocaleDates, ShortDatesAreWrittenAsNumbersAndReadBack) {
  const struct {
    const wchar_t* pattern;
    const wchar_t* separator;
    const wchar_t* text;
  } cases[] = {
      {L"d MMM yyyy", L" ", L"5 03 2024"},  // the C locale's pattern
      {L"dd MMMM yyyy", L" ", L"05 03 2024"},
      {L"M/d/yy", L"/", L"3/5/24"},
      {L"yyyy-MM-dd", L"-", L"2024-03-05"},
  };
  for (const auto& c : cases) {
    orvo::ui::SetLocaleForTesting(c.pattern, c.separator);
    SYSTEMTIME date{};
    date.wYear = 2024;
    date.wMonth = 3;
    date.wDay = 5;
    EXPECT_EQ(std::wstring(orvo::ui::FormatShortDate(date).GetString()), c.text);
    SYSTEMTIME read{};
    ASSERT_TRUE(orvo::ui::ParseShortDate(c.text, &read)) << c.pattern;
    EXPECT_EQ(read.wYear * 10000 + read.wMonth * 100 + read.wDay, 20240305) << c.pattern;
  }
  orvo::ui::SetLocaleForTesting(L"", L"");
}

// A typed text that names no date is refused, however its numbers would
// fit a 16-bit field.
TEST(LocaleDates, ATextWithAFieldOutOfRangeIsNoDate) {
  orvo::ui::SetLocaleForTesting(L"yyyy-MM-dd", L"-");
  for (const wchar_t* text : {L"2024-01-65537", L"2024-65537-01", L"100000-01-01", L"2024-01-32", L"2024-13-01"}) {
    EXPECT_FALSE(orvo::ui::ParseShortDate(text, nullptr)) << text;
  }
  orvo::ui::SetLocaleForTesting(L"", L"");
}

}  // namespace
