// Recorder times: 32-bit signed seconds since 1970-01-01 00:00:00 UTC, and
// the calendar fields the playback page keeps.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

// The time broken down as UTC (year, month, day, hour, minute, second; day
// of week and milliseconds 0).
SYSTEMTIME UtcSystemTime(int32_t seconds);

// The date and time read as UTC, cut to 32 bits.
int32_t UtcSeconds(const SYSTEMTIME& time);

// True when year, month and day of the two are equal.
bool IsSameDate(const SYSTEMTIME& a, const SYSTEMTIME& b);
