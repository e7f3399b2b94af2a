// Debugger output. Lines go to standard error; tests may capture them.
#pragma once

#include <functional>
#include <string>

#include "platform/base/wintypes.h"

void OutputDebugStringW(LPCWSTR text);

namespace orvo::platform {

// Replaces the sink of debug output (null restores standard error).
using DebugSink = std::function<void(const std::wstring&)>;
void SetDebugOutputSink(DebugSink sink);

}  // namespace orvo::platform
