// CStatic: a static control. With SS_NOTIFY a click sends STN_CLICKED to the
// parent; without it the mouse passes through to the parent; SS_BLACKRECT
// paints it black; classes that draw themselves derive from it.
#pragma once

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/wnd.h"

class CStatic : public CWnd {
 public:
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
