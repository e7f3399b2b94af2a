// The window DCs taken from a window object.
#include "platform/ui/gdi/window_dc.h"

#if __has_include("platform/ui/wnd.h")
#include "platform/ui/wnd.h"

CClientDC::CClientDC(CWnd* wnd) : CClientDC(wnd ? wnd->GetSafeHwnd() : nullptr) {}
CWindowDC::CWindowDC(CWnd* wnd) : CWindowDC(wnd ? wnd->GetSafeHwnd() : nullptr) {}
CPaintDC::CPaintDC(CWnd* wnd) : CPaintDC(wnd ? wnd->GetSafeHwnd() : nullptr) {}
#endif
