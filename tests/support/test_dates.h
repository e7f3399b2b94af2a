// Calendar dates for tests.
#pragma once

#include "platform/base/wintypes.h"

namespace orvo::test {

inline SYSTEMTIME MakeDate(int year, int month, int day) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  return t;
}

}  // namespace orvo::test
