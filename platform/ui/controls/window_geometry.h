// Geometry helpers of the controls: a child's rectangle in its parent's
// client coordinates, and resizing a window where it stands (what
// SetWindowPos with SWP_NOMOVE does).
#pragma once

#include "platform/base/wintypes.h"

class CWnd;

namespace orvo::ui {

CRect RectInParent(const CWnd* wnd);
void ResizeInPlace(CWnd* wnd, int width, int height);
// Screen position of a client point of `wnd`.
CPoint ClientToScreenPoint(const CWnd* wnd, CPoint point);

}  // namespace orvo::ui
