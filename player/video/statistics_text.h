// The views' statistics line: "<bits per second> bps, <frames per second>
// fps", the bit rate with thousands separated by commas.
#pragma once

#include "platform/base/cstring.h"

CString FormatStatisticsText(long long bitsPerSecond, int framesPerSecond);
