/*
 * Keeps a zone's black window over its tracker rectangle: SetRect and EndTrack change m_rect and
 * then move any existing window to match, and Create places the new window on m_rect.
 */
#include "player/liveview/views/control_rect.h"

namespace {

constexpr int kZoneHandleSize = 5;

}  // namespace

CControlRect::CControlRect() : CRectTracker(nullptr, solidLine | resizeOutside) { m_nHandleSize = kZoneHandleSize; }

CControlRect::CControlRect(const RECT& rect) : CControlRect() { m_rect = rect; }

CControlRect::~CControlRect() {
  // The window goes before the tracker part.
  if (m_hWnd) DestroyWindow();
}

BOOL CControlRect::Create(CWnd* parent, const RECT& rect) {
  return Create(GetClassName(), L"Static Control", SS_BLACKRECT, parent, rect);
}

BOOL CControlRect::Create(LPCWSTR className, LPCWSTR title, DWORD style, CWnd* parent, const RECT& rect) {
  // An empty rectangle keeps the one given to the constructor, so a zone built with
  // CControlRect(rect) can be created with CRect().
  if (!CRect(rect).IsRectEmpty()) m_rect = rect;
  return CWnd::Create(className, title, WS_CHILD | WS_VISIBLE | style, m_rect, parent, 0);
}

void CControlRect::SetRect(int left, int top, int right, int bottom) { SetRect(RECT{left, top, right, bottom}); }

void CControlRect::SetRect(const RECT& rect) {
  m_rect = rect;
  if (m_hWnd) MoveWindow(&m_rect, TRUE);
}

BOOL CControlRect::EndTrack(CPoint point) {
  // TrackEnd reports whether the pointer moved; the window follows m_rect in either case.
  const BOOL moved = TrackEnd(point);
  if (m_hWnd) MoveWindow(&m_rect, TRUE);
  return moved;
}
