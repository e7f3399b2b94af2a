#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <functional>

#include "player/video/overlay_drawing.h"
#include "player/video/overlay_text_cache.h"
#include "tests/player/video/overlay_canvas.h"

using orvo::test::FramedBitmap;
using orvo::test::OverlayCanvas;

namespace {

// Blending the kept texts over a picture may round a level differently
// from drawing them in place.
constexpr int kTolerance = 2;

// A picture whose every pixel differs from its neighbours, so a text
// blended at the wrong place or with the wrong weight shows.
OverlayCanvas Textured(int width, int height) {
  OverlayCanvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.image->setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
  return canvas;
}

int LargestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

int PixelsChanged(const QImage& drawn, const QImage& background) {
  int changed = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) changed += drawn.pixel(x, y) != background.pixel(x, y) ? 1 : 0;
  return changed;
}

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
  ~Icons() {
    DeleteObject(state.chargeIcon.bitmap);
    DeleteObject(state.batteryIcon.bitmap);
    DeleteObject(state.motionIcon.bitmap);
  }
  RenderOverlayState state;
};

// What the cache draws against what DrawOverlayTexts draws, on pictures of
// `width` x `height`.
void ExpectLikeTheDirectPath(OverlayTextCache& cache, const RenderOverlayState& state, int width, int height,
                             const std::string& what) {
  OverlayCanvas direct = Textured(width, height), cached = Textured(width, height);
  const QImage background = direct.image->copy();
  DrawOverlayTexts(*direct.dc, state, direct.rect);
  cache.Draw(*cached.dc, state, cached.rect);
  EXPECT_GT(PixelsChanged(*direct.image, background), 100) << what << ": something is drawn";
  EXPECT_LE(LargestDifference(*cached.image, *direct.image), kTolerance) << what;
}

TEST(OverlayTextCache, DrawsWhatTheTextsDrawnInPlaceDraw) {
  struct Case {
    const char* what;
    uint32_t flags;  // flag n is bit n-1
    int batteryLevel, charging;
    uint32_t eventWord;
  };
  const Case cases[] = {
      {"the name", 1u << 0, -1, 0, 0},
      {"line 2 left of the icons", 1u << 1, 3, 1, 0},
      {"the bottom lines and the motion icon above them", 1u << 3 | 1u << 4, -1, 0, 0x20},
      {"everything, the centred message over the texts", 0x3F, 2, 1, 0x20},
  };
  for (const Case& c : cases) {
    Icons icons;
    icons.state.overlayFlags = c.flags;
    icons.state.batteryLevel = c.batteryLevel;
    icons.state.charging = c.charging;
    icons.state.eventWord = c.eventWord;
    OverlayTextCache cache;
    ExpectLikeTheDirectPath(cache, icons.state, 400, 200, c.what);
    ExpectLikeTheDirectPath(cache, icons.state, 400, 200, std::string(c.what) + ", kept");
  }
}

TEST(OverlayTextCache, DrawsAgainWhenWhatATextDependsOnChanges) {
  struct Case {
    const char* what;
    std::function<void(RenderOverlayState&)> change;
    int width = 400, height = 200;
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
  };
  for (const Case& c : cases) {
    Icons icons;
    icons.state.overlayFlags = 1u << 0 | 1u << 1;
    OverlayTextCache cache;
    OverlayCanvas first = Textured(400, 200);
    cache.Draw(*first.dc, icons.state, first.rect);
    c.change(icons.state);
    ExpectLikeTheDirectPath(cache, icons.state, c.width, c.height, c.what);
  }
}

TEST(OverlayTextCache, ADcWithAMovedOriginGetsItsTextsWhereItsDrawingGoes) {
  Icons icons;
  icons.state.overlayFlags = 1u << 0 | 1u << 1;
  OverlayCanvas direct = Textured(400, 200), cached = Textured(400, 200);
  direct.dc->SetViewportOrg(30, 20);
  cached.dc->SetViewportOrg(30, 20);
  DrawOverlayTexts(*direct.dc, icons.state, direct.rect);
  OverlayTextCache cache;
  cache.Draw(*cached.dc, icons.state, cached.rect);
  EXPECT_LE(LargestDifference(*cached.image, *direct.image), kTolerance);
}

}  // namespace
