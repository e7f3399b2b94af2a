#include "player/video/kept_drawing.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <memory>

#include "platform/ui/gdi/image_dc.h"

namespace {

constexpr QRgb kOnBlack = 0xFF000000u, kOnWhite = 0xFFFFFFFFu;

// The drawing over `background` in a picture whose rows outside `rows` are
// left as they come: a drawing that changes (the statistics every second)
// is made again, and a whole large area's fill and search cost more than
// the texts.
QImage Painted(int width, int height, std::initializer_list<KeptDrawing::Rows> rows, QRgb background,
               const std::function<void(CDC&)>& paint) {
  auto picture = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  for (const auto& range : rows)
    for (int y = std::max(range.top, 0); y < std::min(range.bottom, height); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(picture->scanLine(y)), width, background);
  CImageDC dc(picture);
  dc.SetStretchBltMode(COLORONCOLOR);
  dc.SetBkMode(TRANSPARENT);
  paint(dc);
  return *picture;
}

}  // namespace

void KeptDrawing::Make(int width, int height, std::initializer_list<Rows> rows,
                       const std::function<void(CDC&)>& paint) {
  bands_.clear();
  if (width <= 0 || height <= 0) return;
  const QImage low = Painted(width, height, rows, kOnBlack, paint);
  const QImage high = Painted(width, height, rows, kOnWhite, paint);
  const auto inside = [&](int y) {
    for (const Rows& range : rows)
      if (y >= range.top && y < range.bottom) return true;
    return false;
  };
  int top = -1, left = INT_MAX, right = -1;
  for (int y = 0; y <= height; ++y) {
    int first = -1, last = -1;
    if (y < height && inside(y)) {
      const auto* lows = reinterpret_cast<const QRgb*>(low.constScanLine(y));
      const auto* highs = reinterpret_cast<const QRgb*>(high.constScanLine(y));
      for (int x = 0; x < width; ++x) {
        if (lows[x] == kOnBlack && highs[x] == kOnWhite) continue;  // untouched
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) {
      if (top < 0) top = y;
      left = std::min(left, first);
      right = std::max(right, last);
    } else if (top >= 0) {
      const QRect area(left, top, right - left + 1, y - top);
      bands_.push_back(Band{area.topLeft(), low.copy(area), high.copy(area)});
      top = -1, left = INT_MAX, right = -1;
    }
  }
}

void KeptDrawing::BlendOver(QImage& target, QPoint offset) const {
  for (const Band& band : bands_) {
    const QPoint at = band.at + offset;
    const QRect area = QRect(at, band.low.size()).intersected(target.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
      const auto* lows = reinterpret_cast<const QRgb*>(band.low.constScanLine(y - at.y()));
      const auto* highs = reinterpret_cast<const QRgb*>(band.high.constScanLine(y - at.y()));
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb low = lows[x - at.x()], high = highs[x - at.x()];
        if (low == kOnBlack && high == kOnWhite) continue;  // untouched
        if (low == high) {  // covered whole: the picture has no share
          row[x] = 0xFF000000u | low;
          continue;
        }
        const QRgb under = row[x];
        const auto channel = [&](int shift) {
          const int l = (low >> shift) & 0xFF, h = (high >> shift) & 0xFF, d = (under >> shift) & 0xFF;
          return static_cast<QRgb>(l + (d * std::max(h - l, 0) + 127) / 255) << shift;
        };
        row[x] = 0xFF000000u | channel(16) | channel(8) | channel(0);
      }
    }
  }
}

qsizetype KeptDrawing::Bytes() const {
  qsizetype bytes = 0;
  for (const Band& band : bands_) bytes += band.low.sizeInBytes() + band.high.sizeInBytes();
  return bytes;
}
