// Diagnostic lines: what an operator reads on standard error to tell why
// something did not happen. Each line has a level and a subject (its tag):
// a live view names its camera and tile, a request worker its kind of
// request, so that sixteen views talking at once can be told apart. A
// thread takes a tag for every line it writes with DiagnosticTagScope;
// OutputDebugStringW writes through here too (level debug, the thread's
// tag).
//
// Which levels are written is chosen once, from the environment variable
// ORVO_LOG_LEVEL ("error", "warning", "info" or "debug"; "info" when unset
// or unknown). Every line passes WithoutUrlUserInfo on its way out, so an
// address that carries a user name or password never reaches the output.
//
// Thread-safe: lines may be written from any thread; a tag belongs to the
// thread that set it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/mutex.h"
#include "platform/base/wintypes.h"

namespace orvo::platform {

enum class DiagLevel { kError = 0, kWarning = 1, kInfo = 2, kDebug = 3 };

// The level named by a text of ORVO_LOG_LEVEL (any case); info otherwise.
DiagLevel DiagLevelFromText(const char* text);
// The level ORVO_LOG_LEVEL names now (read once, at the first line).
DiagLevel DiagLevelFromEnvironment();
// Lines up to this level are written.
DiagLevel DiagnosticLevel();
bool DiagEnabled(DiagLevel level);
// Test seam: another level than the environment's.
void SetDiagnosticLevelForTesting(DiagLevel level);

// Writes one line: "[tag] text" (the text alone without a tag). An empty
// tag takes the calling thread's. A line break is added when missing.
void DiagLine(DiagLevel level, std::wstring_view tag, std::wstring_view text);

// The thread's tag while the scope lives (the previous one after).
class DiagnosticTagScope {
 public:
  explicit DiagnosticTagScope(std::wstring tag);
  ~DiagnosticTagScope();
  DiagnosticTagScope(const DiagnosticTagScope&) = delete;
  DiagnosticTagScope& operator=(const DiagnosticTagScope&) = delete;

 private:
  std::wstring previous_;
};
const std::wstring& CurrentDiagnosticTag();

// Lines of a path that runs for every picture: at most `burst` lines in
// each `periodMs`; the first line let through after a quiet spell says how
// many were held back. One limiter per place that writes; thread-safe.
class DiagRateLimit {
 public:
  DiagRateLimit(int burst, DWORD periodMs) : burst_(burst), periodMs_(periodMs) {}
  // Whether a line may be written at tick `now`; `held` gets the number of
  // lines held back since the last one let through.
  bool Allow(DWORD now, int* held);
  // DiagLine through the limit, at the current tick count.
  void Line(DiagLevel level, std::wstring_view tag, std::wstring_view text);

 private:
  const int burst_;
  const DWORD periodMs_;
  Mutex mutex_;
  bool started_ GUARDED_BY(mutex_) = false;
  DWORD periodStart_ GUARDED_BY(mutex_) = 0;
  int inPeriod_ GUARDED_BY(mutex_) = 0;
  int held_ GUARDED_BY(mutex_) = 0;
};

// Replaces where finished lines go (null restores standard error); the
// sink sees each line as it would be written.
using DebugSink = std::function<void(const std::wstring&)>;
void SetDebugOutputSink(DebugSink sink);

// The text with the user information (user name, password) removed from
// every address of the form scheme://user:password@host...: everything
// between "://" and the address's last "@" goes, since a password written
// unencoded may hold "/" or "@" itself.
std::wstring WithoutUrlUserInfo(std::wstring_view text);

}  // namespace orvo::platform
