// The overlays drawn over one video picture with the drawing layer, on the
// off-screen rectangle (0, 0, W', H') of the renderer. Every drawing object
// made here is released before returning.
#pragma once

#include <cstdint>

#include "platform/ui/gdi/dc.h"
#include "player/video/render_overlay_state.h"

class IvaMetadataStore;
class OverlayLabelCache;

// The colour icons leave out when blitted.
constexpr COLORREF kIconKeyColor = RGB(146, 146, 146);

// Texts and icons: lines 0, 2, 3, 4, 5, the charge, battery and motion
// icons. Line 5 is broken and drawn from a copy; the record is not changed.
void DrawOverlayTexts(CDC& dc, const RenderOverlayState& state, const RECT& rect);
// DrawOverlayTexts step by step, in its order (OverlayTextCache keeps the
// pixels of all but the message): line 0 with its shadow (flag 1); the
// charge and battery icons, returning the room they take at the right
// (PowerIconsRoom); line 2 left of that room (flag 2) and the bottom lines
// 4 and 3 (flag 4); the centred message (flag 6); the motion icon (flag 5
// and a motion event), its top at MotionIconTop.
void DrawNameLine(CDC& dc, const RenderOverlayState& state, const RECT& rect);
int DrawPowerIcons(CDC& dc, const RenderOverlayState& state, const RECT& rect);
int PowerIconsRoom(const RenderOverlayState& state);
void DrawCornerLines(CDC& dc, const RenderOverlayState& state, const RECT& rect, int iconRoom);
void DrawOverlayMessage(CDC& dc, const RenderOverlayState& state, const RECT& rect);
bool MotionIconShown(const RenderOverlayState& state);
int MotionIconTop(const RenderOverlayState& state, const RECT& rect);
void DrawMotionIcon(CDC& dc, const RenderOverlayState& state, const RECT& rect);
// The whole bitmap at (x, y) without the pixels of `transparent`.
void DrawTransparentBitmap(CDC& dc, int x, int y, HBITMAP bitmap, int width, int height,
                           COLORREF transparent = kIconKeyColor);
// Black blended over the picture with constant alpha 80 of 255.
void DrawTranslucentBox(CDC& dc, int left, int top, int right, int bottom);
// 16 cells of the 2-byte mask, 4 columns of (R - L) / 4 and rows of
// (B - T) / 3: blue merged over the picture, outlined black.
void DrawMotionAreas(const uint8_t* mask, CDC& dc, const RECT& rect);
// 32 x 24 cells of the 24-word map: red with a black outline.
void DrawMotionMap(CDC& dc, const uint32_t* map, const RECT& rect);
// The store's object boxes in yellow with their distances (yellow over a
// black shadow, in the DC's text alignment), under its lock. The labels are
// drawn in place, or blended from `labels` (a renderer draws the boxes on
// every picture).
void DrawAnalyticsBoxes(CDC& dc, IvaMetadataStore* store, const RECT& rect, OverlayLabelCache* labels = nullptr);
// The analytics labels' font: 15-pixel bold.
void CreateAnalyticsLabelFont(CFont& font);
// The store's counting line (else the renderer's) with its direction arrow
// and the "In"/"Out" labels, drawn as DrawShadowedLabel draws them, in
// place or from `labels`.
void DrawCountingLine(IvaMetadataStore* store, const int first[2], const int second[2], CDC& dc, const RECT& rect,
                      OverlayLabelCache* labels = nullptr);
// The zoom rectangle scaled from window pixels to the off-screen surface,
// as a focus rectangle; nothing when a value is negative.
void DrawZoomSelection(const int zoomRect[4], CDC& dc, int width, int height, int windowWidth, int windowHeight);
// The selected tile's red frame: pen 2 pixels, rectangle (1, 1, W', H').
void DrawSelectionFrame(CDC& dc, int width, int height);
// `text` in `color` at (x, y) over its black shadow one pixel down and
// right, in the DC's font and alignment.
void DrawShadowedText(CDC& dc, const wchar_t* text, int x, int y, COLORREF color);
// The same in the analytics labels' font with `alignment`.
void DrawShadowedLabel(CDC& dc, const wchar_t* text, int x, int y, UINT alignment, COLORREF color);

constexpr int kLabelCapacity = 25;  // 24 characters and a terminator
// "<name>: <value>", or "<name>" alone when the value is negative.
void FormatLabel(wchar_t (&buffer)[kLabelCapacity], const wchar_t* name, int value);

// Battery icons are bitmaps 146 (level 0) to 151 (level 5); a level a
// camera reports outside that range is shown with the nearest icon.
constexpr int kBatteryIconFirstId = 146;
constexpr int kBatteryIconLevels = 6;
int BatteryIconResourceId(int level);
