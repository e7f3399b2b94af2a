/*
 * Copies the part of a parent's retained surface that lies under a child window into another DC's
 * picture, pixel by pixel, while holding the surface's lock.
 */
#include "platform/ui/gdi/window_backdrop.h"

#include <QWidget>
#include <mutex>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/window/surface.h"
#include "platform/ui/window/wnd.h"

namespace orvo::gdi {

bool CopyBackdrop(HWND window, const RECT& rect, CDC* into) {
  CWnd* wnd = CWnd::FromHandle(window);
  CWnd* parent = wnd ? wnd->GetParent() : nullptr;
  QImage* target = into ? into->Target() : nullptr;
  if (!parent || !target || !wnd->widget()) return false;
  const ui::WindowSurfacePtr surface = ui::SurfaceOf(parent->GetSafeHwnd());
  if (!surface) return false;
  // The child's position in its parent turns client coordinates into surface coordinates: with the
  // child at (10, 20), client (0, 0) reads surface (10, 20).
  const QPoint origin = wnd->widget()->pos();
  ui::SurfaceLock lock(*surface);
  const QImage& picture = surface->image();
  for (int y = rect.top; y < rect.bottom; ++y) {
    const int py = origin.y() + y;
    const int ty = y - rect.top;
    if (py < 0 || py >= picture.height() || ty >= target->height()) continue;
    const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(py));
    auto* to = reinterpret_cast<QRgb*>(target->scanLine(ty));
    for (int x = rect.left; x < rect.right; ++x) {
      const int px = origin.x() + x;
      const int tx = x - rect.left;
      // Pixels falling outside either picture are skipped and keep their old value; each copied
      // pixel is made opaque.
      if (px >= 0 && px < picture.width() && tx < target->width()) to[tx] = 0xFF000000u | from[px];
    }
  }
  return true;
}

}  // namespace orvo::gdi
