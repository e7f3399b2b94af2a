// CDC: the mapping mode, the window and viewport origins and extents, and
// the conversions between logical and device units.
#include <string>
#include <utility>

#include "platform/base/diagnostics.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/dc_impl.h"

namespace {

// Only these two modes keep extents that a caller sets.
bool IsScalable(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

CPoint ToCPoint(QPoint point) { return CPoint(point.x(), point.y()); }
CSize ToCSize(QSize size) { return CSize(size.width(), size.height()); }

void Shift(POINT& point, QPoint by) {
  point.x += by.x();
  point.y += by.y();
}

void Shift(RECT& rect, QPoint by) {
  rect.left += by.x();
  rect.right += by.x();
  rect.top += by.y();
  rect.bottom += by.y();
}

}  // namespace

int CDC::SetMapMode(int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  // Warns only when switching to a different mode other than MM_TEXT; the mode is still stored.
  if (mode != MM_TEXT && mode != impl_->mapMode)
    orvo::platform::DiagLine(
        orvo::platform::DiagLevel::kWarning, L"Drawing",
        L"mapping mode " + std::to_wstring(mode) + L" is kept but drawn as MM_TEXT (one logical unit per pixel)");
  // A fixed mode brings its own extents; only the scalable ones keep theirs.
  if (!IsScalable(mode)) {
    impl_->windowExt = QSize(1, 1);
    impl_->viewportExt = QSize(1, 1);
  }
  return std::exchange(impl_->mapMode, mode);
}

int CDC::GetMapMode() const { return impl_->mapMode; }

CPoint CDC::SetWindowOrg(int x, int y) { return ToCPoint(std::exchange(impl_->windowOrg, QPoint(x, y))); }
CPoint CDC::GetWindowOrg() const { return ToCPoint(impl_->windowOrg); }
CPoint CDC::SetViewportOrg(int x, int y) { return ToCPoint(std::exchange(impl_->viewportOrg, QPoint(x, y))); }
CPoint CDC::GetViewportOrg() const { return ToCPoint(impl_->viewportOrg); }

CSize CDC::SetWindowExt(int cx, int cy) {
  const QSize previous = impl_->windowExt;
  // A zero extent, or any extent outside the scalable modes, is ignored, but the previous extent
  // is still returned.
  if (IsScalable(impl_->mapMode) && cx != 0 && cy != 0) impl_->windowExt = QSize(cx, cy);
  return ToCSize(previous);
}
CSize CDC::GetWindowExt() const { return ToCSize(impl_->windowExt); }

CSize CDC::SetViewportExt(int cx, int cy) {
  const QSize previous = impl_->viewportExt;
  if (IsScalable(impl_->mapMode) && cx != 0 && cy != 0) impl_->viewportExt = QSize(cx, cy);
  return ToCSize(previous);
}
CSize CDC::GetViewportExt() const { return ToCSize(impl_->viewportExt); }

void CDC::LPtoDP(POINT* points, int count) const {
  // Adds viewport origin minus window origin. Example: window origin (10, 0) and viewport origin
  // (0, 0) turn logical (15, 5) into device (5, 5). A null array or a count of zero or less does
  // nothing.
  for (int i = 0; points && i < count; ++i) Shift(points[i], impl_->Offset());
}

void CDC::DPtoLP(POINT* points, int count) const {
  // Subtracts the same offset, undoing LPtoDP exactly, because only the origins take part in the
  // mapping.
  for (int i = 0; points && i < count; ++i) Shift(points[i], -impl_->Offset());
}

void CDC::LPtoDP(LPRECT rect) const {
  if (rect) Shift(*rect, impl_->Offset());
}

void CDC::DPtoLP(LPRECT rect) const {
  if (rect) Shift(*rect, -impl_->Offset());
}

int CDC::GetClipBox(LPRECT rect) const {
  if (!rect) return 0;
  const QImage* image = Target();
  *rect = image ? RECT{0, 0, image->width(), image->height()} : RECT{};
  // The picture's device rectangle becomes logical units. Example: with window origin (10, 0), a
  // 100 x 50 picture gives (10, 0)-(110, 50).
  DPtoLP(rect);
  return image ? SIMPLEREGION : NULLREGION;
}
