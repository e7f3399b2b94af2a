#include "player/video/overlay_text_cache.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/ui/gdi/image_dc.h"
#include "player/video/overlay_drawing.h"

namespace {

static_assert(sizeof(wchar_t) >= sizeof(int), "a key character holds a number");

void AddNumber(std::wstring& key, int value) { key.push_back(static_cast<wchar_t>(value)); }

void AddText(std::wstring& key, const wchar_t* text) {
  key.append(text);
  key.push_back(L'\0');
}

// What every text step depends on: the area and the font.
void StartKey(std::wstring& key, const RenderOverlayState& state, const RECT& rect) {
  key.clear();
  for (int value : {static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                    static_cast<int>(rect.bottom), state.fontHeight, state.fontWeight})
    AddNumber(key, value);
  AddText(key, state.faceName);
}

// The step drawn over `background` in a picture of the area's size whose
// rows outside `rows` are left as they come: the scratch pictures are made
// again whenever a text changes (the statistics every second), and a whole
// area's fill and search cost more at large views than the texts.
QImage Painted(int width, int height, std::initializer_list<OverlayTextCache::Rows> rows, QRgb background,
               const std::function<void(CDC&)>& paint) {
  auto picture = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  for (const auto& range : rows)
    for (int y = std::max(range.top, 0); y < std::min(range.bottom, height); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(picture->scanLine(y)), width, background);
  CImageDC dc(picture);
  dc.SetStretchBltMode(COLORONCOLOR);
  paint(dc);
  return *picture;
}

constexpr QRgb kOnBlack = 0xFF000000u, kOnWhite = 0xFFFFFFFFu;

}  // namespace

void OverlayTextCache::Layer::Make(const RECT& rect, std::initializer_list<Rows> rows,
                                   const std::function<void(CDC&)>& paint) {
  // Drawn over black and over white: a text pixel over any picture is the
  // first plus the picture's share of their difference, per channel. That
  // keeps what the text engine does over an opaque picture (coverage per
  // colour channel, where it draws so), which one layer with a single
  // alpha would not.
  const QImage low = Painted(rect.right, rect.bottom, rows, kOnBlack, paint);
  const QImage high = Painted(rect.right, rect.bottom, rows, kOnWhite, paint);
  const auto inside = [&](int y) {
    for (const Rows& range : rows)
      if (y >= range.top && y < range.bottom) return true;
    return false;
  };
  // Runs of rows with drawn pixels, each as narrow as its pixels allow.
  bands_.clear();
  int top = -1, left = INT_MAX, right = -1;
  for (int y = 0; y <= low.height(); ++y) {
    int first = -1, last = -1;
    if (y < low.height() && inside(y)) {
      const auto* lows = reinterpret_cast<const QRgb*>(low.constScanLine(y));
      const auto* highs = reinterpret_cast<const QRgb*>(high.constScanLine(y));
      for (int x = 0; x < low.width(); ++x) {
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

void OverlayTextCache::Layer::Draw(QImage& target, const RECT& rect, const std::wstring& key,
                                   std::initializer_list<Rows> rows, const std::function<void(CDC&)>& paint) {
  if (!made_ || key != key_) {
    key_ = key;
    Make(rect, rows, paint);
    made_ = true;
  }
  for (const Band& band : bands_) {
    const QRect area = QRect(band.at, band.low.size()).intersected(target.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
      const auto* lows = reinterpret_cast<const QRgb*>(band.low.constScanLine(y - band.at.y()));
      const auto* highs = reinterpret_cast<const QRgb*>(band.high.constScanLine(y - band.at.y()));
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb low = lows[x - band.at.x()], high = highs[x - band.at.x()];
        if (low == kOnBlack && high == kOnWhite) continue;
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

void OverlayTextCache::Draw(CDC& dc, const RenderOverlayState& state, const RECT& rect) {
  QImage* target = dc.Target();
  // The layers are blended in the picture's own pixels: a DC that moves
  // its origin draws in place.
  POINT origin{0, 0};
  dc.LPtoDP(&origin);
  const bool unmapped = origin.x == 0 && origin.y == 0;
  if (!target || !unmapped || rect.left < 0 || rect.top < 0 || rect.right <= rect.left || rect.bottom <= rect.top) {
    DrawOverlayTexts(dc, state, rect);
    return;
  }
  dc.SetStretchBltMode(COLORONCOLOR);
  dc.SetBkMode(TRANSPARENT);
  if (state.Flag(1) && state.textLine[0][0]) {
    StartKey(key_, state, rect);
    AddText(key_, state.textLine[0]);
    // The line and its shadow stand a few pixels down; a line of the font
    // is at most about twice its height.
    const int lineRoom = 2 * std::max(std::abs(state.fontHeight), 16) + 8;
    name_.Draw(*target, rect, key_, {{rect.top, rect.top + lineRoom}},
               [&](CDC& layer) { DrawNameLine(layer, state, rect); });
  }
  const int iconRoom = DrawPowerIcons(dc, state, rect);
  if (state.Flag(2) || state.Flag(4)) {
    StartKey(key_, state, rect);
    AddNumber(key_, iconRoom);
    AddText(key_, state.Flag(2) ? state.textLine[2] : L"");
    AddNumber(key_, state.Flag(4) ? 1 : 0);
    AddText(key_, state.Flag(4) ? state.textLine[3] : L"");
    AddText(key_, state.Flag(4) ? state.textLine[4] : L"");
    // The lines are clipped to their boxes: line 2 within 4 to 28 pixels
    // down, the bottom lines within 47 to 3 pixels up (their shadows one
    // pixel further).
    corners_.Draw(*target, rect, key_, {{rect.top, rect.top + 30}, {rect.bottom - 49, rect.bottom}},
                  [&](CDC& layer) { DrawCornerLines(layer, state, rect, iconRoom); });
  }
  DrawMessageAndMotionIcon(dc, state, rect);
}
