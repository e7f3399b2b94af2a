// The program path the layer reports, and how it reports a buffer too small.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/paths.h"

// Windows' report of a buffer too small, which lets a caller grow its
// buffer; a path that fits exactly with its terminator is no cut.
TEST(ModulePath, APathThatDoesNotFitIsReportedAsWindowsReportsIt) {
  const std::wstring path = L"/opt/" + std::wstring(300, L'f') + L"/OrvoPlayer";
  orvo::platform::SetProgramPathForTesting(path.c_str());
  std::wstring buffer(path.size() + 1, L'x');
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())), path.size());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(buffer.c_str(), path);

  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), 256), 256u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::wstring(buffer.c_str()), path.substr(0, 255));
  orvo::platform::SetProgramPathForTesting(nullptr);
}
