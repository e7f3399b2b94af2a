/*
 * Groups the bit rate in threes with commas. Example: 12345678 gives "12,345,678 bps", while 999
 * stays "999".
 */
#include "player/video/statistics_text.h"

CString FormatStatisticsText(long long bits, int framesPerSecond) {
  CString number;
  if (bits >= 1000000)
    number.Format(L"%lld,%03lld,%03lld", bits / 1000000, bits / 1000 % 1000, bits % 1000);
  else if (bits >= 1000)
    number.Format(L"%lld,%03lld", bits / 1000, bits % 1000);
  else
    number.Format(L"%lld", bits);
  CString text;
  text.Format(L"%s bps, %d fps", number.GetString(), framesPerSecond);
  return text;
}
