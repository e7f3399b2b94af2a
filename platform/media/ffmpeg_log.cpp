#include "platform/media/ffmpeg_log.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"

namespace orvo::platform {
namespace {

// FFmpeg writes some lines in pieces; each thread gathers its own until
// the line ends (or grows past any sensible line).
constexpr std::size_t kLongestLine = 4096;
thread_local std::string t_line;
thread_local int t_printPrefix = 1;

void Forward(void* object, int level, const char* format, va_list arguments) {
  if (level > av_log_get_level()) return;
  const DiagLevel ours = level <= AV_LOG_FATAL ? DiagLevel::kWarning : DiagLevel::kDebug;
  if (!DiagEnabled(ours)) return;
  char piece[1024];
  av_log_format_line2(object, level, format, arguments, piece, sizeof piece, &t_printPrefix);
  t_line += piece;
  if (t_line.empty() || (t_line.back() != '\n' && t_line.size() < kLongestLine)) return;
  // Several lines of a stream per picture at most: a few are enough to
  // tell what the stream does. Never destroyed: a worker's codec may still
  // write while the process ends.
  static DiagRateLimit* const limit = new DiagRateLimit(5, 10000);
  limit->Line(ours, {}, NarrowToWide(t_line));
  t_line.clear();
}

}  // namespace

void RouteFfmpegLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(&Forward); });
}

}  // namespace orvo::platform
