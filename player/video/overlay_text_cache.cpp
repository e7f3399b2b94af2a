#include "player/video/overlay_text_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "player/video/overlay_drawing.h"

namespace {

static_assert(sizeof(wchar_t) >= sizeof(int), "a key character holds a number");

void AddNumber(std::wstring& key, int value) { key.push_back(static_cast<wchar_t>(value)); }

void AddText(std::wstring& key, const wchar_t* text) {
  key.append(text);
  key.push_back(L'\0');
}

// What every step depends on: the area.
void StartAreaKey(std::wstring& key, const RECT& rect) {
  key.clear();
  for (int value : {static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                    static_cast<int>(rect.bottom)})
    AddNumber(key, value);
}

// What every text step depends on: the area and the font.
void StartKey(std::wstring& key, const RenderOverlayState& state, const RECT& rect) {
  StartAreaKey(key, rect);
  AddNumber(key, state.fontHeight);
  AddNumber(key, state.fontWeight);
  AddText(key, state.faceName);
}

void AddBitmap(std::wstring& key, const OverlayBitmap& icon) {
  const auto handle = reinterpret_cast<std::uintptr_t>(icon.bitmap);
  for (int value :
       {static_cast<int>(handle & 0xFFFFFFFFu), static_cast<int>(handle >> 16 >> 16), icon.width, icon.height})
    AddNumber(key, value);
}

}  // namespace

void OverlayTextCache::Layer::Draw(QImage& target, const RECT& rect, const std::wstring& key,
                                   std::initializer_list<KeptDrawing::Rows> rows,
                                   const std::function<void(CDC&)>& paint) {
  if (!made_ || key != key_) {
    key_ = key;
    drawing_.Make(rect.right, rect.bottom, rows, paint);
    made_ = true;
  }
  drawing_.BlendOver(target);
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
  if (state.charging || state.batteryLevel >= 0) {
    StartAreaKey(key_, rect);
    AddNumber(key_, state.charging ? 1 : 0);
    AddBitmap(key_, state.chargeIcon);
    AddNumber(key_, state.batteryLevel >= 0 ? 1 : 0);
    AddBitmap(key_, state.batteryIcon);
    // The charge icon stands 5 pixels down, the battery icon 7.
    const int iconsBottom = rect.top + 7 + std::max(state.chargeIcon.height, state.batteryIcon.height);
    powerIcons_.Draw(*target, rect, key_, {{rect.top, iconsBottom}},
                     [&](CDC& layer) { DrawPowerIcons(layer, state, rect); });
  }
  const int iconRoom = PowerIconsRoom(state);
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
  DrawOverlayMessage(dc, state, rect);
  if (MotionIconShown(state)) {
    StartAreaKey(key_, rect);
    AddNumber(key_, state.Flag(4) ? 1 : 0);
    AddBitmap(key_, state.motionIcon);
    const int top = MotionIconTop(state, rect);
    motionIcon_.Draw(*target, rect, key_, {{top, top + state.motionIcon.height}},
                     [&](CDC& layer) { DrawMotionIcon(layer, state, rect); });
  }
}
