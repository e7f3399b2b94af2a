// The H.264 view's own use of the mouse: a rectangle dragged with the left
// button becomes the renderer's digital zoom, outlined while it is dragged;
// the next click ends it. While privacy masks are edited the zone editor
// takes the left button's press, moves and release and the right button's
// release instead. The cell hears of every button and move first (the base
// view forwards them). The crossing line and the motion areas go to the
// renderer as given.
#include <algorithm>
#include <cstdlib>

#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/input.h"
#include "player/liveview/views/liveview_wnd2.h"

namespace {

// A drag has to move more than this many pixels on both axes to become a zoom; a shorter one is
// dropped on release.
constexpr int kZoomMinimumPixels = 2;

// Gives the rectangle between two corners whichever way the mouse went. Dragging from (50,40) to
// (10,90) gives left 10, top 40, right 50 and bottom 90.
CRect NormalizedBetween(CPoint a, CPoint b) {
  return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Only mouse modes 0 and 6 drag a zoom; the other modes leave the left button to their own
// handling.
bool ZoomsWithMouse(int mode) { return mode == 0 || mode == 6; }

// The value in 1/65535 of a client extent as pixels.
int ToPixels(int value, int extent) {
  // Maps 0..65535 onto pixels 0..extent-1, rounded to nearest. With an extent of 641, 32768 gives
  // 32768*640/65535+0.5 = 320.50, which truncates to 320.
  return static_cast<int>(static_cast<double>(value) * (extent - 1) / 65535.0 + 0.5);
}

}  // namespace

// The -1 rectangle and the disabled zoom reach the renderer only when one exists, but the state is
// cleared and the window repainted either way.
void CLiveviewWnd2::EndZoom() {
  m_zoomState = 0;
  if (Renderer()) {
    m_context->renderer.SetZoomRect(-1, -1, -1, -1);
    m_context->renderer.EnableZoom(0);
  }
  Invalidate();
}

// The base view hears the press first. Motion set-up and modes 8 and 9 pass the press on as a
// move, so the first point counts too. Privacy editing comes next, and only then the zoom.
void CLiveviewWnd2::OnLButtonDown(UINT flags, CPoint point) {
  CLiveviewWnd::OnLButtonDown(flags, point);
  if (MotionSetup() || MouseMode() == 8 || MouseMode() == 9) {
    OnMouseMove(flags, point);
    return;
  }
  if (IsEditingPrivacyMask()) {
    m_tracker.OnLButtonDown(point, flags);
    return;
  }
  // Both corners start at the press point, so a release without any move is a 0x0 drag and gets
  // dropped.
  m_zoomStart = m_zoomEnd = point;
  // Mode 10 only records the drag's two ends under capture and never zooms.
  if (MouseMode() == 10) {
    SetCapture();
    return;
  }
  if (!ZoomsWithMouse(MouseMode())) return;
  // Capture keeps the moves and the release coming here when the pointer leaves the window;
  // OnLButtonUp releases it.
  SetCapture();
  // A press while a zoom is shown is the click that ends it.
  if (m_zoomState == 1) {
    EndZoom();
    return;
  }
  CRect client;
  GetClientRect(&client);
  // The client size at the start lets OnSize scale the corners if the window is resized while the
  // zoom is on.
  m_zoomSize = CSize(client.Width(), client.Height());
  m_zoomState = 1;
  // m_zoomLast is the corner of the outline now on screen, which DrawZoomOutline inverts away on
  // the next move.
  m_zoomLast = point;
}

void CLiveviewWnd2::OnMouseMove(UINT flags, CPoint point) {
  CLiveviewWnd::OnMouseMove(flags, point);
  if (IsEditingPrivacyMask() && m_tracker.IsTrackingZones()) {
    m_tracker.OnMouseMove(point);
    return;
  }
  // Moves count only while the left button is held in a zooming mode after a drag began. The
  // renderer gets the rectangle on every move, before the release.
  if (!(flags & MK_LBUTTON) || !ZoomsWithMouse(MouseMode()) || m_zoomState != 1) return;
  m_zoomEnd = point;
  const CRect zoom = NormalizedBetween(m_zoomStart, point);
  if (Renderer()) m_context->renderer.SetZoomRect(zoom.left, zoom.top, zoom.right, zoom.bottom);
  DrawZoomOutline(m_zoomLast, point);
  m_zoomLast = point;
}

// DrawFocusRect inverts pixels, so drawing the previous rectangle again removes it. Each call has
// to erase the last outline and draw the new one, both from m_zoomStart, or stray lines stay.
void CLiveviewWnd2::DrawZoomOutline(CPoint last, CPoint now) {
  CClientDC dc(this);
  const CRect previous = NormalizedBetween(m_zoomStart, last);
  const CRect next = NormalizedBetween(m_zoomStart, now);
  dc.DrawFocusRect(&previous);
  dc.DrawFocusRect(&next);
}

void CLiveviewWnd2::OnLButtonUp(UINT flags, CPoint point) {
  CLiveviewWnd::OnLButtonUp(flags, point);
  if (IsEditingPrivacyMask()) {
    if (m_tracker.IsTrackingZones()) m_tracker.OnLButtonUp(point);
    return;
  }
  if (MouseMode() == 10) {
    ReleaseCapture();
    m_zoomEnd = point;
    return;
  }
  if (!ZoomsWithMouse(MouseMode())) return;
  ReleaseCapture();
  // The zoom is kept only when the drag passed kZoomMinimumPixels on both axes. A 100x2 drag fails
  // the y test, so its rectangle is reset.
  if (m_zoomState != 1) return;
  const bool rendering = Renderer() != nullptr;
  if (std::abs(m_zoomEnd.x - m_zoomStart.x) > kZoomMinimumPixels &&
      std::abs(m_zoomEnd.y - m_zoomStart.y) > kZoomMinimumPixels) {
    // The renderer has had the rectangle since the drag; enabling it here turns the zoom on.
    if (rendering) m_context->renderer.EnableZoom(1);
    Invalidate();
    return;
  }
  m_zoomState = 0;
  if (rendering) m_context->renderer.SetZoomRect(-1, -1, -1, -1);
}

void CLiveviewWnd2::OnRButtonUp(UINT flags, CPoint point) {
  CLiveviewWnd::OnRButtonUp(flags, point);
  // While masks are edited, a right-button release over a zone deletes that zone.
  if (IsEditingPrivacyMask()) m_tracker.DeleteZoneAt(point.x, point.y);
}

void CLiveviewWnd2::OnSize(UINT, int cx, int cy) {
  // Scaling happens only for a zoom in mouse mode 0 with a recorded size; rejecting zero sizes
  // keeps the divisions below defined.
  if (MouseMode() != 0 || m_zoomState != 1 || m_zoomSize.cx <= 0 || m_zoomSize.cy <= 0) return;
  if (cx == m_zoomSize.cx && cy == m_zoomSize.cy) return;
  // Corners scale with the client and integer division rounds down: (100,50) at 400x300 becomes
  // (200,100) at 800x600.
  for (CPoint* p : {&m_zoomStart, &m_zoomEnd}) {
    p->x = p->x * cx / m_zoomSize.cx;
    p->y = p->y * cy / m_zoomSize.cy;
  }
  const CRect zoom = NormalizedBetween(m_zoomStart, m_zoomEnd);
  if (Renderer()) m_context->renderer.SetZoomRect(zoom.left, zoom.top, zoom.right, zoom.bottom);
  // The new size becomes the base for the next resize.
  m_zoomSize = CSize(cx, cy);
}

LRESULT CLiveviewWnd2::OnCreateWindow(WPARAM, LPARAM) {
  CRect client;
  GetClientRect(&client);
  StoreGridSize(client.Width(), client.Height());
  // The tracker is bound to this window only when privacy editing is on at creation.
  if (IsEditingPrivacyMask()) m_tracker.SetParentWindow(this);
  return 0;
}

void CLiveviewWnd2::SetMotionMode(int flag) {
  // The thread is unregistered in both cases. A set flag reconnects; a clear one hands the
  // renderer the last mask from SetMotionAreas, which is null if none was given.
  UnregisterThread();
  if (flag) {
    Connect();
  } else if (Renderer()) {
    m_context->renderer.SetMotionAreaMask(m_motionAreas);
  }
  Invalidate();
}

void CLiveviewWnd2::SetMotionAreas(BYTE* mask) {
  CLiveviewWnd::SetMotionAreas(mask);
  // Only the pointer is kept, so the caller's mask must still be alive whenever SetMotionMode
  // hands it on.
  m_motionAreas = mask;
  if (Renderer()) m_context->renderer.SetMotionAreaMask(mask);
}

void CLiveviewWnd2::SetCrossingLine(int x1, int y1, int x2, int y2) {
  CRect client;
  GetClientRect(&client);
  // The line's ends are kept in m_zoomStart and m_zoomEnd, the same points a zoom drag writes.
  // GetCrossingLine returns them in pixels, while the renderer gets the 0..65535 values.
  m_zoomStart = CPoint(ToPixels(x1, client.Width()), ToPixels(y1, client.Height()));
  m_zoomEnd = CPoint(ToPixels(x2, client.Width()), ToPixels(y2, client.Height()));
}

void CLiveviewWnd2::GetCrossingLine(POINT* start, POINT* end) {
  // A null output is skipped.
  if (start) *start = m_zoomStart;
  if (end) *end = m_zoomEnd;
}

void CLiveviewWnd2::ShowCrossingLine(int x1, int y1, int x2, int y2) {
  SetCrossingLine(x1, y1, x2, y2);
  if (Renderer()) m_context->renderer.SetCrossingLine(x1, y1, x2, y2);
  Invalidate();
  // UpdateWindow paints at once instead of waiting for the queued paint.
  UpdateWindow();
}
