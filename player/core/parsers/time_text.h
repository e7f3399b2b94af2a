// Texts of recorded times: 32-bit signed seconds since 1970-01-01 00:00:00
// UTC, optionally with hundredths of a second.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// "%04d-%02d-%02d %02d:%02d:%02d" of the UTC date and time.
CString FormatUtcTime(std::int32_t seconds);

// The same followed by ".%02d" of the hundredths' low seven bits (0 to 127).
CString FormatUtcTimeHundredths(std::int32_t seconds, int hundredths);

// Puts "/", "/", " ", ":", ":" at character positions 4, 7, 10, 13 and 16 of
// a fixed-width time text such as "20160102101112", and "." at position 19
// when the text is then longer than 19 characters. A short text gets only the
// separators that fall inside it.
CString InsertTimestampSeparators(const CString& text);

// Year (+1900), month (+1), day, hour, minute and second of a broken-down
// time; the other fields of `out` are left as they are.
void TmToSystemTime(const std::tm& in, SYSTEMTIME& out);
