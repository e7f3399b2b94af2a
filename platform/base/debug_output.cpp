#include "platform/base/debug_output.h"

void OutputDebugStringW(LPCWSTR text) {
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kDebug, {}, text ? text : L"");
}
