// CDC: filled rectangles, outlines, lines and the focus rectangle, pixel
// exact with the pen and brush mix modes.
#include <algorithm>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/dc_impl.h"
#include "platform/ui/gdi/raster.h"

using orvo::gdi::FillRectRop;
using orvo::gdi::PixelMask;
using orvo::gdi::ToRgb;

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (!rect) return;
  // Like the class library, this leaves `color` as the background colour.
  SetBkColor(color);
  if (QImage* image = Target()) FillRectRop(*image, impl_->ToDevice(*rect), ToRgb(color), R2_COPYPEN);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  QImage* image = Target();
  if (!rect || !brush || !brush->GetSafeHandle() || !image) return;
  const HBRUSH__& b = *brush->GetSafeHandle();
  if (b.style == BS_NULL) return;
  FillRectRop(*image, impl_->ToDevice(*rect), ToRgb(b.color), R2_COPYPEN);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  QImage* image = Target();
  if (!image) return FALSE;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const QPoint offset = impl_->Offset();
  left += offset.x();
  right += offset.x();
  top += offset.y();
  bottom += offset.y();
  const HPEN__& pen = impl_->pen;
  const HBRUSH__& brush = impl_->brush;
  const bool hasPen = pen.style != PS_NULL;
  // The outline runs through the pixels (left, top) .. (right-1, bottom-1).
  const bool outlined = hasPen && right - left >= 1 && bottom - top >= 1;
  const QPoint corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
  // A wide pen's interior test, and mixes that must not touch a pixel
  // twice, need the outline's pixels gathered first.
  const bool gather = outlined && (!orvo::gdi::MixIsIdempotent(impl_->rop2) || (brush.style != BS_NULL && pen.width > 1));
  PixelMask outline;
  if (gather)
    for (int i = 0; i < 4; ++i) outline.AddLine(corners[i], corners[(i + 1) % 4], pen.width, true);
  if (brush.style != BS_NULL) {
    // Without a pen the interior is one pixel narrower and shorter.
    const QRect interior(QPoint(left, top), QPoint(right - 2, bottom - 2));
    if (!hasPen) {
      FillRectRop(*image, interior, ToRgb(brush.color), impl_->rop2);
    } else if (pen.width == 1) {
      FillRectRop(*image, interior.adjusted(1, 1, 0, 0), ToRgb(brush.color), impl_->rop2);
    } else {
      const QRect area = interior.intersected(image->rect());
      for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
          if (!outline.Contains(x, y)) row[x] = orvo::gdi::MixRop2(row[x], ToRgb(brush.color), impl_->rop2);
      }
    }
  }
  if (gather) {
    outline.Apply(*image, ToRgb(pen.color), impl_->rop2);
  } else if (outlined) {
    for (int i = 0; i < 4; ++i)
      orvo::gdi::StrokeLine(*image, corners[i], corners[(i + 1) % 4], pen.width, true, ToRgb(pen.color), impl_->rop2);
  }
  return TRUE;
}

BOOL CDC::Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

CPoint CDC::MoveTo(int x, int y) {
  const CPoint previous(impl_->position.x(), impl_->position.y());
  impl_->position = QPoint(x, y);
  return previous;
}

BOOL CDC::LineTo(int x, int y) {
  QImage* image = Target();
  const QPoint from = impl_->position;
  impl_->position = QPoint(x, y);
  if (!image) return FALSE;
  if (impl_->pen.style == PS_NULL) return TRUE;
  orvo::gdi::StrokeLine(*image, impl_->ToDevice(from), impl_->ToDevice(x, y), impl_->pen.width, false,
                        ToRgb(impl_->pen.color), impl_->rop2);
  return TRUE;
}

void CDC::DrawFocusRect(LPCRECT rect) {
  QImage* image = Target();
  if (!rect || !image || rect->right <= rect->left || rect->bottom <= rect->top) return;
  const QRect r = impl_->ToDevice(*rect);
  // Every other pixel of the outline is inverted, counted on the picture
  // so that drawing it again hits the same pixels.
  PixelMask dots;
  auto add = [&](int px, int py) {
    if (((px + py) & 1) == 0) dots.Add(px, py);
  };
  for (int px = r.left(); px <= r.right(); ++px) {
    add(px, r.top());
    if (r.bottom() > r.top()) add(px, r.bottom());
  }
  for (int py = r.top() + 1; py < r.bottom(); ++py) {
    add(r.left(), py);
    if (r.right() > r.left()) add(r.right(), py);
  }
  dots.Apply(*image, 0x00FFFFFFu, R2_XORPEN);
}
