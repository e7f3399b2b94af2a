#include "platform/base/diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <atomic>
#include <cctype>
#include <string>

#include "platform/base/textconv.h"
#include "platform/base/thread.h"

namespace orvo::platform {
namespace {

Mutex g_outputMutex;
DebugSink g_sink GUARDED_BY(g_outputMutex);
thread_local std::wstring t_tag;

std::atomic<int>& LevelSetting() {
  static std::atomic<int> level{static_cast<int>(DiagLevelFromEnvironment())};
  return level;
}

// Where an address starting at `begin` (just after "://") ends: at a blank,
// a quote or an angle bracket.
std::size_t AddressEnd(std::wstring_view text, std::size_t begin) {
  std::size_t end = begin;
  while (end < text.size()) {
    const wchar_t c = text[end];
    if (c == L'"' || c == L'\'' || c == L'<' || c == L'>' || std::iswspace(static_cast<wint_t>(c))) break;
    ++end;
  }
  return end;
}

}  // namespace

DiagLevel DiagLevelFromText(const char* text) {
  if (!text) return DiagLevel::kInfo;
  std::string name;
  for (const char* p = text; *p; ++p) name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  if (name == "error") return DiagLevel::kError;
  if (name == "warning") return DiagLevel::kWarning;
  if (name == "debug") return DiagLevel::kDebug;
  return DiagLevel::kInfo;
}

DiagLevel DiagLevelFromEnvironment() { return DiagLevelFromText(std::getenv("ORVO_LOG_LEVEL")); }

DiagLevel DiagnosticLevel() { return static_cast<DiagLevel>(LevelSetting().load()); }

bool DiagEnabled(DiagLevel level) { return static_cast<int>(level) <= LevelSetting().load(); }

void SetDiagnosticLevelForTesting(DiagLevel level) { LevelSetting() = static_cast<int>(level); }

void SetDebugOutputSink(DebugSink sink) {
  MutexLock lock(g_outputMutex);
  g_sink = std::move(sink);
}

void DiagLine(DiagLevel level, std::wstring_view tag, std::wstring_view text) {
  if (!DiagEnabled(level)) return;
  const std::wstring_view subject = tag.empty() ? std::wstring_view(t_tag) : tag;
  std::wstring line;
  if (!subject.empty()) {
    line += L'[';
    line += subject;
    line += L"] ";
  }
  line += text;
  if (line.empty() || line.back() != L'\n') line += L'\n';
  line = WithoutUrlUserInfo(line);
  MutexLock lock(g_outputMutex);
  if (g_sink) {
    g_sink(line);
    return;
  }
  std::fputs(WideToNarrow(line).c_str(), stderr);
  std::fflush(stderr);
}

DiagnosticTagScope::DiagnosticTagScope(std::wstring tag) : previous_(std::move(t_tag)) { t_tag = std::move(tag); }

DiagnosticTagScope::~DiagnosticTagScope() { t_tag = std::move(previous_); }

const std::wstring& CurrentDiagnosticTag() { return t_tag; }

bool DiagRateLimit::Allow(DWORD now, int* held) {
  MutexLock lock(mutex_);
  if (!started_ || now - periodStart_ >= periodMs_) {
    started_ = true;
    periodStart_ = now;
    inPeriod_ = 0;
  }
  if (inPeriod_ >= burst_) {
    ++held_;
    return false;
  }
  ++inPeriod_;
  if (held) *held = held_;
  held_ = 0;
  return true;
}

void DiagRateLimit::Line(DiagLevel level, std::wstring_view tag, std::wstring_view text) {
  if (!DiagEnabled(level)) return;
  int held = 0;
  if (!Allow(GetTickCount(), &held)) return;
  if (held == 0) {
    DiagLine(level, tag, text);
    return;
  }
  std::wstring line(text);
  while (!line.empty() && line.back() == L'\n') line.pop_back();
  line += L" (" + std::to_wstring(held) + L" like it held back)";
  DiagLine(level, tag, line);
}

std::wstring WithoutUrlUserInfo(std::wstring_view text) {
  std::wstring out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t scheme = text.find(L"://", from);
    if (scheme == std::wstring_view::npos) break;
    const std::size_t begin = scheme + 3;
    // Up to the address's last "@", not only its host part: a password
    // written unencoded may hold "/", "?" or "#".
    const std::size_t end = AddressEnd(text, begin);
    const std::size_t at = text.substr(begin, end - begin).rfind(L'@');
    out += text.substr(from, begin - from);
    from = at == std::wstring_view::npos ? begin : begin + at + 1;
  }
  out += text.substr(from);
  return out;
}

}  // namespace orvo::platform
