#include "player/video/overlay_text_cache.h"

#include <QPainter>
#include <algorithm>
#include <climits>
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

}  // namespace

void OverlayTextCache::Layer::Make(const RECT& rect, const std::function<void(CDC&)>& paint) {
  auto layer = std::make_shared<QImage>(rect.right, rect.bottom, QImage::Format_ARGB32_Premultiplied);
  layer->fill(Qt::transparent);
  {
    CImageDC dc(layer);
    dc.SetStretchBltMode(COLORONCOLOR);
    paint(dc);
  }
  // Runs of rows with drawn pixels, each as narrow as its pixels allow.
  bands_.clear();
  int top = -1, left = INT_MAX, right = -1;
  for (int y = 0; y <= layer->height(); ++y) {
    int first = -1, last = -1;
    if (y < layer->height()) {
      const auto* row = reinterpret_cast<const QRgb*>(layer->constScanLine(y));
      for (int x = 0; x < layer->width(); ++x) {
        if (row[x] == 0) continue;  // premultiplied: untouched
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) {
      if (top < 0) top = y;
      left = std::min(left, first);
      right = std::max(right, last);
    } else if (top >= 0) {
      bands_.push_back(Band{QPoint(left, top), layer->copy(left, top, right - left + 1, y - top)});
      top = -1, left = INT_MAX, right = -1;
    }
  }
}

void OverlayTextCache::Layer::Draw(QImage& target, const RECT& rect, const std::wstring& key,
                                   const std::function<void(CDC&)>& paint) {
  if (!made_ || key != key_) {
    key_ = key;
    Make(rect, paint);
    made_ = true;
  }
  if (bands_.empty()) return;
  QPainter painter(&target);
  for (const Band& band : bands_) painter.drawImage(band.at, band.pixels);
}

void OverlayTextCache::Draw(CDC& dc, const RenderOverlayState& state, const RECT& rect) {
  QImage* target = dc.Target();
  if (!target || rect.left < 0 || rect.top < 0 || rect.right <= rect.left || rect.bottom <= rect.top) {
    DrawOverlayTexts(dc, state, rect);
    return;
  }
  dc.SetStretchBltMode(COLORONCOLOR);
  dc.SetBkMode(TRANSPARENT);
  if (state.Flag(1) && state.textLine[0][0]) {
    StartKey(key_, state, rect);
    AddText(key_, state.textLine[0]);
    name_.Draw(*target, rect, key_, [&](CDC& layer) { DrawNameLine(layer, state, rect); });
  }
  const int iconRoom = DrawPowerIcons(dc, state, rect);
  if (state.Flag(2) || state.Flag(4)) {
    StartKey(key_, state, rect);
    AddNumber(key_, iconRoom);
    AddText(key_, state.Flag(2) ? state.textLine[2] : L"");
    AddNumber(key_, state.Flag(4) ? 1 : 0);
    AddText(key_, state.Flag(4) ? state.textLine[3] : L"");
    AddText(key_, state.Flag(4) ? state.textLine[4] : L"");
    corners_.Draw(*target, rect, key_, [&](CDC& layer) { DrawCornerLines(layer, state, rect, iconRoom); });
  }
  DrawMessageAndMotionIcon(dc, state, rect);
}
