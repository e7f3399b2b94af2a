// Geometry helpers of the controls: a child's rectangle in its parent's
// client coordinates, and resizing a window where it stands (what
// SetWindowPos with SWP_NOMOVE does).
#pragma once

#include "platform/base/wintypes.h"
#include "platform/ui/window/messages.h"

constexpr UINT WM_ACTIVATEAPP = 0x001C;

class CWnd;

namespace orvo::ui {

CRect RectInParent(const CWnd* wnd);
void ResizeInPlace(CWnd* wnd, int width, int height);
// Screen position of a client point of `wnd`.
CPoint ClientToScreenPoint(const CWnd* wnd, CPoint point);

// The screen's work area (SPI_GETWORKAREA): the screen without panels.
CRect WorkArea();
// Sends WM_ACTIVATEAPP (FALSE) to `hwnd` whenever the application stops
// being the active one, for as long as the window lives.
void WatchApplicationDeactivation(HWND hwnd);

}  // namespace orvo::ui
