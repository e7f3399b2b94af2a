/*
 * Checks that OverlayTextCache draws the same pixels as DrawOverlayTexts drawing in place, within
 * kBlendTolerance. Each case draws one Icons state straight onto one textured canvas and through
 * the cache onto another, then compares the two. Drawing twice through one cache checks that what
 * the cache kept still matches. Changing the state between a first cached draw and the compared
 * one checks that the cache draws again instead of showing stale texts. A last test gives both
 * canvases the same moved viewport origin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <functional>

#include "player/video/overlay_drawing.h"
#include "player/video/overlay_text_cache.h"
#include "tests/player/video/overlay_canvas.h"

using orvo::test::FramedBitmap;
using orvo::test::kBlendTolerance;
using orvo::test::LargestDifference;
using orvo::test::OverlayCanvas;
using orvo::test::PixelsChanged;
using orvo::test::Textured;

namespace {

// Every overlay DrawOverlayTexts draws: the name, line 2 beside the
// battery and charge icons, the bottom lines, the centred message and the
// motion icon.
struct Icons {
  Icons() {
    const QRgb key = qRgb(146, 146, 146);
    state.chargeIcon = {FramedBitmap(9, 20, qRgb(0, 200, 0), key), 9, 20};
    state.batteryIcon = {FramedBitmap(32, 15, qRgb(0, 0, 200), key), 32, 15};
    state.motionIcon = {FramedBitmap(12, 10, qRgb(0, 180, 90), qRgb(255, 255, 255)), 12, 10};
    std::wcscpy(state.textLine[0], L"Gate 01");
    std::wcscpy(state.textLine[2], L"1,234,567 bps, 25 fps");
    std::wcscpy(state.textLine[3], L"ALARM");
    std::wcscpy(state.textLine[4], L"2026-12-14 09:00:00");
    std::wcscpy(state.textLine[5], L"Video loss");
  }
  // The struct owns the three GDI bitmaps. ReplaceIcon deletes the handle it swaps out, so the
  // destructor deletes whichever handles are current, never one already deleted.
  ~Icons() {
    DeleteObject(state.chargeIcon.bitmap);
    DeleteObject(state.batteryIcon.bitmap);
    DeleteObject(state.motionIcon.bitmap);
  }
  // The tests set overlayFlags, batteryLevel, charging and eventWord on this before drawing.
  RenderOverlayState state;
};

// What the cache draws against what DrawOverlayTexts draws, on pictures of
// `width` x `height`.
void ExpectLikeTheDirectPath(OverlayTextCache& cache, const RenderOverlayState& state, int width, int height,
                             const std::string& what) {
  // LargestDifference compares the whole cached image with the direct one, so the two Textured
  // canvases are taken to start alike. background is the direct canvas before anything is drawn on
  // it.
  OverlayCanvas direct = Textured(width, height), cached = Textured(width, height);
  const QImage background = direct.image->copy();
  DrawOverlayTexts(*direct.dc, state, direct.rect);
  cache.Draw(*cached.dc, state, cached.rect);
  // More than 100 changed pixels keeps a case from passing because neither path drew anything.
  EXPECT_GT(PixelsChanged(*direct.image, background), 100) << what << ": something is drawn";
  EXPECT_LE(LargestDifference(*cached.image, *direct.image), kBlendTolerance) << what;
}

TEST(OverlayTextCache, DrawsWhatTheTextsDrawnInPlaceDraw) {
  struct Case {
    const char* what;
    uint32_t flags;  // flag n is bit n-1
    int batteryLevel, charging;
    uint32_t eventWord;
  };
  // 0x3F sets bits 0 to 5, that is flags 1 to 6. A batteryLevel of -1 is the renderer's default.
  // The cases that name the motion icon set eventWord to 0x20.
  const Case cases[] = {
      {"the name", 1u << 0, -1, 0, 0},
      {"line 2 left of the icons", 1u << 1, 3, 1, 0},
      {"the bottom lines and the motion icon above them", 1u << 3 | 1u << 4, -1, 0, 0x20},
      {"everything, the centred message over the texts", 0x3F, 2, 1, 0x20},
  };
  // Each case gets a fresh Icons and cache, so no case sees another's bitmaps or kept texts.
  for (const Case& c : cases) {
    Icons icons;
    icons.state.overlayFlags = c.flags;
    icons.state.batteryLevel = c.batteryLevel;
    icons.state.charging = c.charging;
    icons.state.eventWord = c.eventWord;
    OverlayTextCache cache;
    ExpectLikeTheDirectPath(cache, icons.state, 400, 200, c.what);
    // Same state on new canvases: this draw goes through what the cache kept from the call before.
    ExpectLikeTheDirectPath(cache, icons.state, 400, 200, std::string(c.what) + ", kept");
  }
}

// A bitmap of `color` in place of the icon's: made before the old one is
// deleted, so it cannot take the old one's handle.
void ReplaceIcon(OverlayBitmap& icon, QRgb color, QRgb key) {
  const HBITMAP old = icon.bitmap;
  icon.bitmap = FramedBitmap(icon.width, icon.height, color, key);
  DeleteObject(old);
}

TEST(OverlayTextCache, DrawsAgainWhenWhatATextDependsOnChanges) {
  struct Case {
    const char* what;
    std::function<void(RenderOverlayState&)> change;
    int width = 400, height = 200;
    int batteryLevel = -1;  // on the first picture
    uint32_t eventWord = 0;
  };
  const Case cases[] = {
      {"the name", [](RenderOverlayState& s) { std::wcscpy(s.textLine[0], L"Gate 02"); }},
      {"the statistics", [](RenderOverlayState& s) { std::wcscpy(s.textLine[2], L"987 bps, 7 fps"); }},
      {"a bottom line", [](RenderOverlayState& s) { std::wcscpy(s.textLine[4], L"2026-12-14 09:00:01"); }},
      {"line 2 hidden", [](RenderOverlayState& s) { s.overlayFlags &= ~(1u << 1); }},
      {"the bottom lines shown", [](RenderOverlayState& s) { s.overlayFlags |= 1u << 3; }},
      {"the font", [](RenderOverlayState& s) { s.fontHeight = 26; }},
      {"the battery icon's room", [](RenderOverlayState& s) { s.batteryLevel = 4; }},
      {"the area", [](RenderOverlayState&) {}, 300, 150},
      {"another battery icon",
       [](RenderOverlayState& s) { ReplaceIcon(s.batteryIcon, qRgb(200, 0, 0), qRgb(146, 146, 146)); }, 400, 200, 3},
      {"charging, the battery icon moved", [](RenderOverlayState& s) { s.charging = 1; }, 400, 200, 3},
      {"the motion icon pushed up by the bottom lines", [](RenderOverlayState& s) { s.overlayFlags |= 1u << 3; }, 400,
       200, -1, 0x20},
      {"another motion icon",
       [](RenderOverlayState& s) { ReplaceIcon(s.motionIcon, qRgb(90, 0, 180), qRgb(255, 255, 255)); }, 400, 200, -1,
       0x20},
      {"the motion event over", [](RenderOverlayState& s) { s.eventWord = 0; }, 400, 200, -1, 0x20},
  };
  for (const Case& c : cases) {
    Icons icons;
    // Base flags are bits 0, 1 and 4. The bottom-lines cases need bit 3 as well, which "the bottom
    // lines shown" adds. Each case then changes one thing the texts depend on.
    icons.state.overlayFlags = 1u << 0 | 1u << 1 | 1u << 4;
    icons.state.batteryLevel = c.batteryLevel;
    icons.state.eventWord = c.eventWord;
    OverlayTextCache cache;
    // This first draw is always 400 x 200 and never compared; it only fills the cache with the
    // unchanged state.
    OverlayCanvas first = Textured(400, 200);
    cache.Draw(*first.dc, icons.state, first.rect);
    c.change(icons.state);
    // Compared at the case's own size, so "the area" must draw again for 300 x 150 after the cache
    // was filled at 400 x 200.
    ExpectLikeTheDirectPath(cache, icons.state, c.width, c.height, c.what);
  }
}

// Both DCs get the viewport origin (30, 20) before drawing. Cached texts placed without regard to
// that origin would sit 30, 20 away from the direct ones and exceed the tolerance.
TEST(OverlayTextCache, ADcWithAMovedOriginGetsItsTextsWhereItsDrawingGoes) {
  Icons icons;
  icons.state.overlayFlags = 1u << 0 | 1u << 1;
  OverlayCanvas direct = Textured(400, 200), cached = Textured(400, 200);
  direct.dc->SetViewportOrg(30, 20);
  cached.dc->SetViewportOrg(30, 20);
  DrawOverlayTexts(*direct.dc, icons.state, direct.rect);
  OverlayTextCache cache;
  cache.Draw(*cached.dc, icons.state, cached.rect);
  EXPECT_LE(LargestDifference(*cached.image, *direct.image), kBlendTolerance);
}

}  // namespace
