// FFmpeg's lines reach the program's diagnostics, not standard error: a
// line written in pieces arrives whole, under the thread's subject, at
// level debug; a fatal one at warning.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/media/ffmpeg_log.h"

namespace {

using orvo::platform::DiagLevel;

TEST(FfmpegLog, LinesGoThroughTheDiagnosticsAtTheirLevel) {
  std::mutex mutex;
  std::vector<std::wstring> lines;
  orvo::platform::SetDebugOutputSink([&](const std::wstring& line) {
    std::lock_guard lock(mutex);
    lines.push_back(line);
  });
  orvo::platform::RouteFfmpegLog();
  const auto taken = [&] {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  };
  const orvo::platform::DiagnosticTagScope subject(L"Gate tile 3");

  orvo::platform::SetDiagnosticLevelForTesting(DiagLevel::kWarning);
  av_log(nullptr, AV_LOG_ERROR, "no frame!\n");
  EXPECT_TRUE(taken().empty()) << "a decoder's complaint is for developers";
  av_log(nullptr, AV_LOG_FATAL, "cannot go on\n");
  EXPECT_EQ(taken(), std::vector<std::wstring>{L"[Gate tile 3] cannot go on\n"});

  orvo::platform::SetDiagnosticLevelForTesting(DiagLevel::kDebug);
  av_log(nullptr, AV_LOG_ERROR, "a line ");
  av_log(nullptr, AV_LOG_ERROR, "in %d pieces\n", 2);
  EXPECT_EQ(taken(), std::vector<std::wstring>{L"[Gate tile 3] a line in 2 pieces\n"});
  av_log(nullptr, AV_LOG_DEBUG, "below FFmpeg's own level\n");
  EXPECT_TRUE(taken().empty());

  orvo::platform::SetDebugOutputSink(nullptr);
  orvo::platform::SetDiagnosticLevelForTesting(orvo::platform::DiagLevelFromEnvironment());
}

}  // namespace
