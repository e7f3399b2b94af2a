/*
 * Implements CRectTracker: hit testing, drawing and pointer shapes for a rectangle with handles,
 * plus the press/move/release tracking that moves or resizes it. kEdges, indexed by hit code, says
 * which edges a hit moves; HandleRect uses it to place handles and TrackMove uses it to shift
 * edges. Start records the press point and the rectangle at the press. TrackMove always works from
 * those, not from the last move, so the rectangle is the press rectangle plus the total offset.
 */
#include "platform/ui/rect_tracker.h"

#include <algorithm>
#include <cstdlib>

#include <QCursor>
#include <QWidget>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/wnd.h"

namespace {

// Which edges a hit moves: left, top, right, bottom.
struct EdgeMask {
  bool left, top, right, bottom;
};
// The rows follow the TrackerHit order 0 to 8, so only hit codes 0 to 8 may index this table. The
// hitMiddle row moves all four edges, so dragging the inside shifts the whole rectangle.
constexpr EdgeMask kEdges[] = {
    {true, true, false, false},  {false, true, true, false}, {false, false, true, true},
    {true, false, false, true},  {false, true, false, false}, {false, false, true, false},
    {false, false, false, true}, {true, false, false, false}, {true, true, true, true},
};

Qt::CursorShape CursorOf(int hit) {
  switch (hit) {
    case CRectTracker::hitTopLeft:
    case CRectTracker::hitBottomRight: return Qt::SizeFDiagCursor;
    case CRectTracker::hitTopRight:
    case CRectTracker::hitBottomLeft: return Qt::SizeBDiagCursor;
    case CRectTracker::hitTop:
    case CRectTracker::hitBottom: return Qt::SizeVerCursor;
    case CRectTracker::hitLeft:
    case CRectTracker::hitRight: return Qt::SizeHorCursor;
    default: return Qt::SizeAllCursor;
  }
}

}  // namespace

CRect NormalizedRect(const RECT& rect) {
  return CRect(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
               std::max(rect.top, rect.bottom));
}

CRectTracker::CRectTracker(LPCRECT rect, UINT style) : m_rect(rect ? CRect(*rect) : CRect()), m_nStyle(style) {}

UINT CRectTracker::GetHandleMask() const {
  if (!(m_nStyle & (resizeInside | resizeOutside))) return 0;
  // Bits 0 to 3 are the four corner handles.
  UINT mask = 0x0F;
  const int side = m_nHandleSize * 3;
  // With the default handle size of 4, side is 12: a width of 13 adds the top and bottom handles,
  // a width of 12 does not.
  if (std::abs(m_rect.Width()) > side) mask |= (1u << hitTop) | (1u << hitBottom);
  if (std::abs(m_rect.Height()) > side) mask |= (1u << hitLeft) | (1u << hitRight);
  return mask;
}

CRect CRectTracker::HandleRect(int hit) const {
  CRect r = NormalizedRect(m_rect);
  const int size = m_nHandleSize;
  const bool outside = (m_nStyle & resizeOutside) != 0;
  // The handle's left or top edge for a position at the low edge, the
  // middle or the high edge of the rectangle.
  const auto low = [&](int edge) { return outside ? edge - size : edge; };
  const auto high = [&](int edge) { return outside ? edge : edge - size; };
  // Worked numbers, size 4: with resizeOutside and left 10, low gives x 6, so the handle spans 6
  // to 10. Inside, it spans 10 to 14. With right 50 inside, high gives 46. middle(10, 50) is 28,
  // centring the handle on 30.
  const auto middle = [&](int a, int b) { return (a + b - size) / 2; };
  int x = 0, y = 0;
  const EdgeMask& e = kEdges[hit];
  x = e.left ? low(r.left) : e.right ? high(r.right) : middle(r.left, r.right);
  y = e.top ? low(r.top) : e.bottom ? high(r.bottom) : middle(r.top, r.bottom);
  return CRect(x, y, x + size, y + size);
}

void CRectTracker::GetTrueRect(LPRECT rect) const {
  CRect r = NormalizedRect(m_rect);
  if (m_nStyle & resizeOutside) r.InflateRect(m_nHandleSize, m_nHandleSize);
  *rect = r;
}

int CRectTracker::HitTest(CPoint point) const {
  const UINT mask = GetHandleMask();
  // Corners are tested before sides and handles before the inside, so the first handle that
  // contains the point wins over the move area.
  for (int hit = hitTopLeft; hit <= hitLeft; ++hit)
    if ((mask & (1u << hit)) && HandleRect(hit).PtInRect(point)) return hit;
  CRect r = NormalizedRect(m_rect);
  return r.PtInRect(point) ? hitMiddle : hitNothing;
}

void CRectTracker::Draw(CDC* dc) const {
  CRect r = NormalizedRect(m_rect);
  if (m_nStyle & (solidLine | dottedLine)) {
    // The rectangle is grown by one pixel so the frame lies just outside it.
    r.InflateRect(1, 1);
    if (m_nStyle & dottedLine) {
      dc->DrawFocusRect(&r);
    } else {
      dc->FillSolidRect(r.left, r.top, r.Width(), 1, RGB(0, 0, 0));
      dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, RGB(0, 0, 0));
      dc->FillSolidRect(r.left, r.top, 1, r.Height(), RGB(0, 0, 0));
      dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), RGB(0, 0, 0));
    }
  }
  const UINT mask = GetHandleMask();
  for (int hit = hitTopLeft; hit <= hitLeft; ++hit)
    if (mask & (1u << hit)) dc->FillSolidRect(HandleRect(hit), RGB(0, 0, 0));
}

BOOL CRectTracker::SetCursor(CWnd* wnd, UINT hitTest) const {
  if (hitTest != HTCLIENT || !wnd || !wnd->widget()) return FALSE;
  // The pointer is mapped into the widget's coordinates, the same client coordinates as m_rect.
  const QPoint at = wnd->widget()->mapFromGlobal(QCursor::pos());
  const int hit = HitTest(CPoint(at.x(), at.y()));
  if (hit == hitNothing) return FALSE;
  wnd->widget()->setCursor(CursorOf(hit));
  return TRUE;
}

void CRectTracker::Start(CWnd* wnd, CPoint point, int hit, BOOL allowInvert) {
  trackHit_ = hit;
  allowInvert_ = allowInvert != FALSE;
  moved_ = false;
  pressPoint_ = point;
  // pressRect_ is the base for every TrackMove and what TrackCancel restores.
  pressRect_ = m_rect;
  captured_ = wnd;
  if (wnd) wnd->SetCapture();
}

BOOL CRectTracker::Track(CWnd* wnd, CPoint point, BOOL allowInvert, CWnd*) {
  const int hit = HitTest(point);
  if (hit == hitNothing) return FALSE;
  Start(wnd, point, hit, allowInvert);
  return TRUE;
}

BOOL CRectTracker::TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert) {
  // The rubber band starts as an empty rectangle at the point and is tracked as the bottom-right
  // handle, so only its right and bottom edges follow the pointer.
  m_rect = CRect(point.x, point.y, point.x, point.y);
  Start(wnd, point, hitBottomRight, allowInvert);
  return TRUE;
}

void CRectTracker::TrackMove(CPoint point) {
  if (!IsTracking()) return;
  // Example: press at (10,10), move to (15,8): dx is 5, dy is -2. For hitBottomRight the press
  // rectangle's right grows by 5 and its bottom shrinks by 2.
  const int dx = point.x - pressPoint_.x, dy = point.y - pressPoint_.y;
  if (dx || dy) moved_ = true;
  const EdgeMask& e = kEdges[trackHit_];
  CRect r = pressRect_;
  if (e.left) r.left += dx;
  if (e.right) r.right += dx;
  if (e.top) r.top += dy;
  if (e.bottom) r.bottom += dy;
  // hitMiddle is skipped because a move keeps the size.
  if (!allowInvert_ && trackHit_ != hitMiddle) {
    // The moving edge stops short of the opposite one.
    if (e.left && r.left > r.right - m_sizeMin.cx) r.left = r.right - m_sizeMin.cx;
    if (e.right && r.right < r.left + m_sizeMin.cx) r.right = r.left + m_sizeMin.cx;
    if (e.top && r.top > r.bottom - m_sizeMin.cy) r.top = r.bottom - m_sizeMin.cy;
    if (e.bottom && r.bottom < r.top + m_sizeMin.cy) r.bottom = r.top + m_sizeMin.cy;
  }
  m_rect = r;
}

BOOL CRectTracker::TrackEnd(CPoint point) {
  if (!IsTracking()) return FALSE;
  TrackMove(point);
  const bool moved = moved_;
  // Tracking is cleared before the capture is released. The release sends WM_CAPTURECHANGED, and a
  // handler that calls back then finds tracking over.
  trackHit_ = hitNothing;
  // The capture is released only while this window still holds it, so a capture taken by another
  // window meanwhile is kept.
  if (captured_ && CWnd::GetCapture() == captured_) ReleaseCapture();
  captured_ = nullptr;
  return moved ? TRUE : FALSE;
}

void CRectTracker::TrackCancel() {
  if (!IsTracking()) return;
  // Ending at the press point gives TrackMove a zero offset, which keeps the restored press
  // rectangle.
  m_rect = pressRect_;
  TrackEnd(pressPoint_);
}
