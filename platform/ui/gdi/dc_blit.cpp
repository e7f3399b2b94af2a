// CDC: block transfers between pictures, each end in its own DC's logical
// units. Scaling picks the nearest source pixel (the colour-on-colour
// stretch mode the programs use); halftone stretching averages.
#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/dc_impl.h"
#include "platform/ui/gdi/raster.h"
#include "platform/ui/gdi/raster_masks.h"
#include "platform/ui/window/icon_image.h"

namespace {

// Calls `put(dstPixel, srcPixel)` for every destination pixel of the
// scaled transfer that lies inside both pictures; `to` and `from` are
// pixels of the pictures (device units).
template <class Put>
bool ForEachMapped(QImage& dst, QPoint to, int width, int height, const QImage& src, QPoint from, int srcWidth,
                   int srcHeight, Put put) {
  if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return false;
  const int x = to.x();
  const int y = to.y();
  const int srcX = from.x();
  const int srcY = from.y();
  const QRect visible = QRect(x, y, width, height).intersected(dst.rect());
  if (visible.isEmpty()) return true;
  // The source columns of the visible destination columns, in rising
  // order: those inside the source are one run of them, found once, so the
  // loop per pixel neither checks nor calls anything.
  const int sourceWidth = src.width(), sourceHeight = src.height();
  std::vector<int> columns(static_cast<size_t>(visible.width()));
  for (int dx = visible.left(); dx <= visible.right(); ++dx)
    columns[static_cast<size_t>(dx - visible.left())] =
        srcX + static_cast<int>((static_cast<long long>(dx - x) * srcWidth) / width);
  const auto first = std::lower_bound(columns.begin(), columns.end(), 0);
  const auto last = std::lower_bound(first, columns.end(), sourceWidth);
  const int inside = static_cast<int>(first - columns.begin()), end = static_cast<int>(last - columns.begin());
  const int* column = columns.data();
  for (int dy = visible.top(); dy <= visible.bottom(); ++dy) {
    const int sy = srcY + static_cast<int>((static_cast<long long>(dy - y) * srcHeight) / height);
    if (sy < 0 || sy >= sourceHeight) continue;
    const auto* srcRow = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
    QRgb* dstRow = reinterpret_cast<QRgb*>(dst.scanLine(dy)) + visible.left();
    for (int i = inside; i < end; ++i) put(dstRow[i], srcRow[column[i]]);
  }
  return true;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop) {
  return StretchBlt(x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight,
                     DWORD rop) {
  QImage* dst = Target();
  QImage* from = src ? src->Target() : nullptr;
  if (!dst || !from || !orvo::gdi::IsSourceRop(rop)) return FALSE;
  // A transfer within one picture reads a copy, so overlaps stay correct.
  QImage source = from == dst ? from->copy() : *from;
  const bool toMono = impl_->bitmap && impl_->bitmap->monochrome;
  const bool fromMono = src->impl_->bitmap && src->impl_->bitmap->monochrome;
  if (toMono && !fromMono) {
    // Colour to mono: the source DC's background colour becomes white.
    source = orvo::gdi::MaskOfColour(source, orvo::gdi::ToRgb(src->impl_->bkColor));
  } else if (fromMono && !toMono) {
    // Mono to colour: black takes this DC's text colour, white its
    // background colour.
    source = orvo::gdi::ColourOfMask(source, orvo::gdi::ToRgb(impl_->textColor), orvo::gdi::ToRgb(impl_->bkColor));
  }
  const QPoint at = impl_->ToDevice(x, y);
  const QPoint srcAt = src->impl_->ToDevice(srcX, srcY);
  if (rop == SRCCOPY && impl_->stretchMode == HALFTONE && (width != srcWidth || height != srcHeight)) {
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
    QPainter painter(dst);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(at, QSize(width, height)), source.convertToFormat(QImage::Format_RGB32),
                      QRect(srcAt, QSize(srcWidth, srcHeight)));
    return TRUE;
  }
  // A plain copy, the video views' stretch of every picture, mixes nothing:
  // each pixel is its source's, made opaque, without a call per pixel.
  if (rop == SRCCOPY)
    return ForEachMapped(*dst, at, width, height, source, srcAt, srcWidth, srcHeight,
                         [](QRgb& d, QRgb s) { d = 0xFF000000u | s; });
  return ForEachMapped(*dst, at, width, height, source, srcAt, srcWidth, srcHeight,
                       [rop](QRgb& d, QRgb s) { d = orvo::gdi::CombineSource(rop, d, s); });
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                         int srcHeight, UINT transparent) {
  QImage* dst = Target();
  QImage* from = src ? src->Target() : nullptr;
  if (!dst || !from) return FALSE;
  const QImage source = from == dst ? from->copy() : *from;
  const QRgb key = orvo::gdi::ToRgb(transparent) & 0x00FFFFFFu;
  return ForEachMapped(*dst, impl_->ToDevice(x, y), width, height, source, src->impl_->ToDevice(srcX, srcY), srcWidth,
                       srcHeight, [key](QRgb& d, QRgb s) {
    if ((s & 0x00FFFFFFu) != key) d = 0xFF000000u | s;
  });
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight,
                     BLENDFUNCTION blend) {
  QImage* dst = Target();
  QImage* from = src ? src->Target() : nullptr;
  // Only constant alpha is offered: no caller blends by per-pixel alpha.
  if (!dst || !from || blend.BlendOp != AC_SRC_OVER || (blend.AlphaFormat & AC_SRC_ALPHA)) return FALSE;
  const QImage source = from == dst ? from->copy() : *from;
  const unsigned a = blend.SourceConstantAlpha;
  auto mix = [a](unsigned s, unsigned d) { return (s * a + d * (255u - a) + 127u) / 255u; };
  return ForEachMapped(*dst, impl_->ToDevice(x, y), width, height, source, src->impl_->ToDevice(srcX, srcY), srcWidth,
                       srcHeight, [&](QRgb& d, QRgb s) {
    d = qRgb(static_cast<int>(mix(qRed(s), qRed(d))), static_cast<int>(mix(qGreen(s), qGreen(d))),
             static_cast<int>(mix(qBlue(s), qBlue(d))));
  });
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  QImage* dst = Target();
  const orvo::ui::IconImage* image = orvo::ui::FromHandle(icon);
  if (!dst || !image || image->image.isNull()) return FALSE;
  QPainter painter(dst);
  painter.drawImage(impl_->ToDevice(x, y), image->image);
  return TRUE;
}
