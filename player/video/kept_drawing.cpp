#include "player/video/kept_drawing.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <cstring>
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
      bands_.push_back(Kept(low, high, QRect(left, top, right - left + 1, y - top)));
      top = -1, left = INT_MAX, right = -1;
    }
  }
}

// The band `area` of the drawing over black and over white as its pixels
// over black and the picture's share of each byte (opaque: alpha 255,
// share 0).
KeptDrawing::Band KeptDrawing::Kept(const QImage& low, const QImage& high, const QRect& area) {
  Band band{area.topLeft(), area.width(), area.height(), {}, {}};
  const size_t bytes = 4 * static_cast<size_t>(area.width()) * static_cast<size_t>(area.height());
  band.low.resize(bytes);
  band.share.resize(bytes);
  size_t at = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* lows = reinterpret_cast<const QRgb*>(low.constScanLine(y));
    const auto* highs = reinterpret_cast<const QRgb*>(high.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x, at += 4) {
      const QRgb l = lows[x] | 0xFF000000u, h = highs[x] | 0xFF000000u;
      std::memcpy(&band.low[at], &l, 4);
      QRgb share = 0;
      for (int shift : {0, 8, 16})
        share |= static_cast<QRgb>(std::max<int>(((h >> shift) & 0xFF) - ((l >> shift) & 0xFF), 0)) << shift;
      std::memcpy(&band.share[at], &share, 4);
    }
  }
  return band;
}

void KeptDrawing::BlendOver(QImage& target, QPoint offset) const {
  for (const Band& band : bands_) {
    const QPoint at = band.at + offset;
    const QRect area = QRect(at, QSize(band.width, band.height)).intersected(target.rect());
    if (area.isEmpty()) continue;
    const int bytes = 4 * area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
      uint8_t* __restrict out = target.scanLine(y) + 4 * area.left();
      const size_t from = 4 * (static_cast<size_t>(y - at.y()) * band.width + (area.left() - at.x()));
      const uint8_t* __restrict low = band.low.data() + from;
      const uint8_t* __restrict share = band.share.data() + from;
      // low + round(under * share / 255), the division exact for every
      // product of two bytes; a loop the compiler turns into vector code.
      for (int i = 0; i < bytes; ++i) {
        const unsigned v = out[i] * share[i] + 128u;
        out[i] = static_cast<uint8_t>(low[i] + ((v + (v >> 8)) >> 8));
      }
    }
  }
}
