/*
 * Converts recorder seconds to UTC calendar fields with gmtime_r and back with timegm, and
 * compares two times by their date alone.
 */
#include "player/playback/parsers/utc_time.h"

#include <ctime>

#include "player/core/parsers/time_text.h"

SYSTEMTIME UtcSystemTime(int32_t seconds) {
  const std::time_t t = seconds;
  std::tm parts{};
  gmtime_r(&t, &parts);
  SYSTEMTIME out;
  TmToSystemTime(parts, out);
  return out;
}

int32_t UtcSeconds(const SYSTEMTIME& time) {
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0, so wYear loses 1900 and wMonth loses 1.
  parts.tm_year = time.wYear - 1900;
  parts.tm_mon = time.wMonth - 1;
  parts.tm_mday = time.wDay;
  parts.tm_hour = time.wHour;
  parts.tm_min = time.wMinute;
  parts.tm_sec = time.wSecond;
  return static_cast<int32_t>(timegm(&parts));
}

bool IsSameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}
