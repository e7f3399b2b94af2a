// Debugger output: a diagnostic line at level debug with the thread's tag
// (diagnostics.h), so it shows with ORVO_LOG_LEVEL=debug only. It carries
// the programs' own debugger lines, written as the programs write them;
// a line that reports a failure or an outcome goes through DiagLine with
// its level instead. Lines go to standard error; tests may capture them.
#pragma once

#include "platform/base/diagnostics.h"
#include "platform/base/wintypes.h"

void OutputDebugStringW(LPCWSTR text);
