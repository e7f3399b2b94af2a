// Window classes: registration records the name and the class style;
// windows carry the class name they were created with. Only windows whose
// class has CS_DBLCLKS receive double-click messages.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;
struct WNDCLASSW {
  UINT style = 0;
  HINSTANCE hInstance = nullptr;
  LPCWSTR lpszClassName = nullptr;
};
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* info);
BOOL AfxRegisterClass(WNDCLASSW* info);
