// Debugger output: a diagnostic line at level info with the thread's tag
// (diagnostics.h). Lines go to standard error; tests may capture them.
#pragma once

#include "platform/base/diagnostics.h"
#include "platform/base/wintypes.h"

void OutputDebugStringW(LPCWSTR text);
