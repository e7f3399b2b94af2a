// The user's locale as the date controls read it: the short date pattern
// (Windows letters: d, dd, M, MM, yy, yyyy; "yyyy-MM-dd", the form the
// programs write dates in elsewhere), the date separator, dates
// shown in that pattern and read back from it, and "today". Tests set the
// locale and today (UI thread).
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

using LCID = DWORD;
using LCTYPE = DWORD;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCTYPE LOCALE_SDATE = 0x001D;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;

// Copies the value into `buffer` (at most size - 1 characters and a
// terminator); returns the characters written with the terminator, or the
// size needed when `size` is 0; 0 for an unknown type.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR buffer, int size);

namespace orvo::ui {

CString ShortDatePattern();
CString DateSeparator();
// The date in the short pattern.
CString FormatShortDate(const SYSTEMTIME& date);
// Reads a date written in the short pattern's field order, whatever
// separates the numbers; two-digit years 00-29 are 2000-2029, 30-99 are
// 1930-1999. False for text that names no valid date.
bool ParseShortDate(const CString& text, SYSTEMTIME* date);
bool IsValidDate(const SYSTEMTIME& date);
// Negative, 0 or positive as a is before, on or after b (days only).
int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b);
SYSTEMTIME Today();
// A date with its day of the week filled in.
SYSTEMTIME MakeSystemDate(int year, int month, int day);

// Test seams: a fixed locale (empty pattern: the standing one again) and a
// fixed today (a zero date: the clock's again).
void SetLocaleForTesting(const CString& shortDatePattern, const CString& separator);
void SetTodayForTesting(const SYSTEMTIME& today);

}  // namespace orvo::ui
