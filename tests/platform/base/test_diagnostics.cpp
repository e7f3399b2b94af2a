// Diagnostic lines: the level chosen by the environment (debugger output
// at level debug), the subject of a thread, the rate limit of per-picture
// lines, and no password in the output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/diagnostics.h"

namespace {

using orvo::platform::DiagLevel;

class Diagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    orvo::platform::SetDebugOutputSink([this](const std::wstring& line) { lines.push_back(line); });
  }
  void TearDown() override {
    orvo::platform::SetDebugOutputSink(nullptr);
    orvo::platform::SetDiagnosticLevelForTesting(DiagLevel::kInfo);
  }
  std::vector<std::wstring> lines;
};

TEST_F(Diagnostics, TheEnvironmentChoosesTheLevelAndLinesAboveItAreNotWritten) {
  const struct {
    const char* setting;
    DiagLevel level;
    int written;  // of one line per level, error to debug, then one debugger line
  } cases[] = {{"error", DiagLevel::kError, 1}, {"Warning", DiagLevel::kWarning, 2}, {"DEBUG", DiagLevel::kDebug, 5},
               {"info", DiagLevel::kInfo, 3},   {"chatty", DiagLevel::kInfo, 3},     {nullptr, DiagLevel::kInfo, 3}};
  for (const auto& c : cases) {
    if (c.setting) {
      setenv("ORVO_LOG_LEVEL", c.setting, 1);
    } else {
      unsetenv("ORVO_LOG_LEVEL");
    }
    EXPECT_EQ(orvo::platform::DiagLevelFromEnvironment(), c.level) << (c.setting ? c.setting : "unset");
    orvo::platform::SetDiagnosticLevelForTesting(orvo::platform::DiagLevelFromEnvironment());
    lines.clear();
    for (DiagLevel level : {DiagLevel::kError, DiagLevel::kWarning, DiagLevel::kInfo, DiagLevel::kDebug}) {
      orvo::platform::DiagLine(level, L"t", L"line");
    }
    OutputDebugStringW(L"[Orvo Device Manager] copy success, a -> b");
    EXPECT_EQ(static_cast<int>(lines.size()), c.written) << (c.setting ? c.setting : "unset");
  }
  unsetenv("ORVO_LOG_LEVEL");
}

TEST_F(Diagnostics, AThreadsTagNamesTheSubjectOfItsLinesAndOfItsDebugOutput) {
  orvo::platform::SetDiagnosticLevelForTesting(DiagLevel::kDebug);
  {
    orvo::platform::DiagnosticTagScope scope(L"Gate tile 3");
    OutputDebugStringW(L"no picture\n");
    orvo::platform::DiagLine(DiagLevel::kWarning, L"Yard tile 4", L"stopped");
  }
  OutputDebugStringW(L"untagged");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], L"[Gate tile 3] no picture\n");
  EXPECT_EQ(lines[1], L"[Yard tile 4] stopped\n");
  EXPECT_EQ(lines[2], L"untagged\n");
}

TEST_F(Diagnostics, PerPictureLinesAreLimitedAndTheNextLineSaysHowManyWereHeldBack) {
  orvo::platform::DiagRateLimit limit(2, 1000);
  int held = -1;
  EXPECT_TRUE(limit.Allow(5000, &held));
  EXPECT_EQ(held, 0);
  EXPECT_TRUE(limit.Allow(5001, &held));
  for (DWORD t = 5002; t < 5999; t += 100) EXPECT_FALSE(limit.Allow(t, &held)) << t;
  EXPECT_TRUE(limit.Allow(6000, &held));  // a new period
  EXPECT_EQ(held, 10);
  EXPECT_TRUE(limit.Allow(6001, &held));
  EXPECT_EQ(held, 0);
  EXPECT_FALSE(limit.Allow(6002, &held));

  // Through the output: a burst of a thousand pictures costs a few lines.
  orvo::platform::DiagRateLimit pictures(3, 60000);
  for (int i = 0; i < 1000; ++i) pictures.Line(DiagLevel::kWarning, L"Gate tile 3", L"a unit is skipped\n");
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(Diagnostics, NoPasswordOfAnAddressReachesTheOutput) {
  const struct {
    const wchar_t* text;
    const wchar_t* written;
  } cases[] = {
      {L"open rtsp://admin:s3cret@10.0.0.5:554/media failed", L"open rtsp://10.0.0.5:554/media failed\n"},
      {L"http://user@host/x and https://a:b@c/d", L"http://host/x and https://c/d\n"},
      {L"rtsp://admin:pa/ss@w0rd@cam/live", L"rtsp://cam/live\n"},
      {L"\"ftp://op:s3cret@rec:21/\"", L"\"ftp://rec:21/\"\n"},
      {L"http://host:80/path?q=1", L"http://host:80/path?q=1\n"},
      {L"no address: admin@host", L"no address: admin@host\n"},
  };
  for (const auto& c : cases) {
    lines.clear();
    orvo::platform::DiagLine(DiagLevel::kWarning, {}, c.text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.written) << c.text;
  }
  // A tag with an address is cleaned too.
  lines.clear();
  orvo::platform::DiagLine(DiagLevel::kError, L"rtsp://admin:s3cret@cam", L"x");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find(L"s3cret"), std::wstring::npos);
}

}  // namespace
