// The text lines and icons of the overlay.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "player/video/overlay_drawing.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Right-aligned on a single line; '&' is drawn as it stands.
constexpr UINT kRightAligned = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;
// Where an over-long centred message is broken.
constexpr int kMessageBreakIndex = 29;

// A width of 0 lets GDI pick the width that matches the height.
void CreateOverlayFont(CFont& font, int height, int weight, const wchar_t* face) {
  font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, face);
}

// The text with a one-pixel black shadow: black in `shadow`, then `color`
// in the rectangle one pixel up and left.
void DrawShadowedRight(CDC& dc, const wchar_t* text, RECT shadow, COLORREF color) {
  dc.SetTextColor(kBlack);
  dc.DrawText(text, -1, &shadow, kRightAligned);
  RECT front{shadow.left - 1, shadow.top - 1, shadow.right - 1, shadow.bottom - 1};
  dc.SetTextColor(color);
  dc.DrawText(text, -1, &front, kRightAligned);
}

// The overlay's main font selected, over transparent text, until the
// scope ends.
class MainFontSelection {
 public:
  // The destructor reselects the previous font before `font_` is destroyed, so the DC never keeps
  // the local font. The transparent background mode is not restored.
  MainFontSelection(CDC& dc, const RenderOverlayState& state) : dc_(dc) {
    dc.SetBkMode(TRANSPARENT);
    CreateOverlayFont(font_, state.fontHeight, state.fontWeight, state.faceName);
    previous_ = dc.SelectObject(&font_);
  }
  ~MainFontSelection() { dc_.SelectObject(previous_); }
  MainFontSelection(const MainFontSelection&) = delete;
  MainFontSelection& operator=(const MainFontSelection&) = delete;
  CFont& font() { return font_; }

 private:
  CDC& dc_;
  CFont font_;
  CFont* previous_ = nullptr;
};

// The line is first measured on one line. If it is wider than `rect`, character 29 becomes a line
// break and the text is measured again with word wrapping. The translucent box extends 20 pixels
// past the text on every side.
void DrawCentredMessage(CDC& dc, const wchar_t* line, const RECT& rect) {
  wchar_t text[kOverlayTextCapacity];
  std::wcsncpy(text, line, kOverlayTextCapacity - 1);
  text[kOverlayTextCapacity - 1] = L'\0';
  dc.SetTextColor(kWhite);
  RECT measured = rect;
  dc.DrawText(text, -1, &measured, DT_CALCRECT | DT_CENTER | DT_NOPREFIX);
  UINT drawFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (measured.right - measured.left > rect.right - rect.left) {
    // The length check keeps index 29 inside the text, so the terminator is never overwritten.
    if (std::wcslen(text) > kMessageBreakIndex) text[kMessageBreakIndex] = L'\n';
    measured = rect;
    dc.DrawText(text, -1, &measured, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    drawFlags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
  }
  const int width = measured.right - measured.left;
  const int height = measured.bottom - measured.top;
  RECT box;
  // Centring example: a rect 640 wide holding text 200 wide gives left = 220.
  box.left = rect.left + (rect.right - rect.left - width) / 2;
  box.top = rect.top + (rect.bottom - rect.top - height) / 2;
  box.right = box.left + width;
  box.bottom = box.top + height;
  DrawTranslucentBox(dc, box.left - 20, box.top - 20, box.right + 20, box.bottom + 20);
  dc.DrawText(text, -1, &box, drawFlags);
}

}  // namespace

// The black copy is drawn at (4, 4) and the white one at (3, 3), so the shadow sits one pixel down
// and right.
void DrawNameLine(CDC& dc, const RenderOverlayState& state, const RECT& rect) {
  if (!state.Flag(1) || !state.textLine[0][0]) return;
  MainFontSelection mainFont(dc, state);
  const int length = static_cast<int>(std::wcslen(state.textLine[0]));
  dc.SetTextColor(kBlack);
  dc.TextOut(rect.left + 4, rect.top + 4, state.textLine[0], length);
  dc.SetTextColor(kWhite);
  dc.TextOut(rect.left + 3, rect.top + 3, state.textLine[0], length);
}

// The room here must match the spacing used by DrawPowerIcons. Example: a charge icon 16 wide plus
// a battery icon 24 wide gives 26 + 44 = 70.
int PowerIconsRoom(const RenderOverlayState& state) {
  int room = state.charging ? state.chargeIcon.width + 10 : 0;
  if (state.batteryLevel >= 0) room += state.batteryIcon.width + 20;
  return room;
}

// The charge icon sits 10 pixels in from the right edge, and the battery icon stands to its left.
// The return value is the room that DrawCornerLines keeps free.
int DrawPowerIcons(CDC& dc, const RenderOverlayState& state, const RECT& rect) {
  const int R = rect.right, T = rect.top;
  int offset = 0;
  if (state.charging) {
    const OverlayBitmap& charge = state.chargeIcon;
    DrawTransparentBitmap(dc, R - charge.width - 10, T + 5, charge.bitmap, charge.width, charge.height);
    offset = charge.width + 10;
  }
  if (state.batteryLevel >= 0) {
    const OverlayBitmap& battery = state.batteryIcon;
    DrawTransparentBitmap(dc, R - offset - battery.width - 10, T + 7, battery.bitmap, battery.width, battery.height);
  }
  return PowerIconsRoom(state);
}

void DrawCornerLines(CDC& dc, const RenderOverlayState& state, const RECT& rect, int iconRoom) {
  if (!state.Flag(2) && !state.Flag(4)) return;
  const int R = rect.right, T = rect.top, B = rect.bottom;
  MainFontSelection mainFont(dc, state);
  if (state.Flag(2)) DrawShadowedRight(dc, state.textLine[2], RECT{R - 345, T + 4, R - iconRoom - 3, T + 28}, kWhite);
  if (state.Flag(4)) {
    // The small font is swapped out for the main font again before it goes out of scope at the end
    // of the block.
    CFont smallFont;
    CreateOverlayFont(smallFont, 18, state.fontWeight, state.faceName);
    dc.SelectObject(&smallFont);
    DrawShadowedRight(dc, state.textLine[4], RECT{R - 405, B - 27, R - 3, B - 3}, kWhite);
    dc.SelectObject(&mainFont.font());
    DrawShadowedRight(dc, state.textLine[3], RECT{R - 405, B - 47, R - 3, B - 23}, kRed);
  }
}

void DrawOverlayMessage(CDC& dc, const RenderOverlayState& state, const RECT& rect) {
  if (!state.Flag(6) || !state.textLine[5][0]) return;
  MainFontSelection mainFont(dc, state);
  DrawCentredMessage(dc, state.textLine[5], rect);
}

bool MotionIconShown(const RenderOverlayState& state) {
  return state.eventWord != 0 && state.Flag(5) && (state.eventWord & 0x20);
}

// Example: with flag 4 set, a bottom of 480 and an icon 16 high, the top is 480 - 40 - 16 - 8 =
// 416.
int MotionIconTop(const RenderOverlayState& state, const RECT& rect) {
  // The bottom lines (two with flag 4) push the icon up.
  const int k = state.Flag(4) ? 2 : 0;
  return rect.bottom - 20 * k - state.motionIcon.height - 8;
}

void DrawMotionIcon(CDC& dc, const RenderOverlayState& state, const RECT& rect) {
  if (!MotionIconShown(state)) return;
  const OverlayBitmap& motion = state.motionIcon;
  DrawTransparentBitmap(dc, rect.right - motion.width - 3, MotionIconTop(state, rect), motion.bitmap, motion.width,
                        motion.height, kWhite);
}

// The power icons must come before the corner lines, because DrawPowerIcons returns the room those
// lines leave free. The message comes after the corner lines, so its translucent box covers them.
void DrawOverlayTexts(CDC& dc, const RenderOverlayState& state, const RECT& rect) {
  dc.SetStretchBltMode(COLORONCOLOR);
  dc.SetBkMode(TRANSPARENT);
  DrawNameLine(dc, state, rect);
  const int iconRoom = DrawPowerIcons(dc, state, rect);
  DrawCornerLines(dc, state, rect, iconRoom);
  DrawOverlayMessage(dc, state, rect);
  DrawMotionIcon(dc, state, rect);
}

// Out-of-range levels are clamped to the nearest icon. Example: with 6 levels, level 9 maps to the
// last id and level -1 to the first.
int BatteryIconResourceId(int level) { return kBatteryIconFirstId + std::clamp(level, 0, kBatteryIconLevels - 1); }
