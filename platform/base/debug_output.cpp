#include "platform/base/debug_output.h"

#include <cstdio>
#include <mutex>

#include "platform/base/textconv.h"

namespace {
std::mutex g_mutex;
orvo::platform::DebugSink g_sink;
}  // namespace

void OutputDebugStringW(LPCWSTR text) {
  const std::wstring line(text ? text : L"");
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_sink) {
    g_sink(line);
    return;
  }
  std::fputs(orvo::platform::WideToNarrow(line).c_str(), stderr);
  std::fflush(stderr);
}

namespace orvo::platform {

void SetDebugOutputSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = std::move(sink);
}

}  // namespace orvo::platform
