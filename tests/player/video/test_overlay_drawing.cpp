/*
 * Checks the overlay drawing functions by drawing on an OverlayCanvas and looking for exact
 * colours. The canvas is grey unless another colour is given. Analytics boxes and the counting
 * line come from an IvaMetadataStore. Text, icons and motion cells are taken from a
 * RenderOverlayState or from masks. Text positions are compared with ReferenceText, which draws
 * the same text alone in the overlay's main font.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cwchar>

#include "player/video/iva_metadata_store.h"
#include "player/video/overlay_drawing.h"
#include "tests/player/video/overlay_canvas.h"

using orvo::test::AnalyticsBox;
using orvo::test::FramedBitmap;
using orvo::test::OverlayCanvas;

namespace {

// The canvas's default fill: an untouched canvas counts as grey everywhere.
constexpr QRgb kGrey = qRgb(100, 100, 100);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// The smallest rectangle holding every pixel of `color` (inclusive edges).
struct Bounds {
  // An empty Bounds keeps these values, so a colour that never appears compares equal to a Bounds
  // left at its defaults.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool operator==(const Bounds&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

Bounds BoundsOf(const OverlayCanvas& canvas, QRgb color) {
  Bounds b;
  for (int y = 0; y < canvas.image->height(); ++y) {
    for (int x = 0; x < canvas.image->width(); ++x) {
      // The OR sets full alpha, so a colour given without alpha still matches the canvas's opaque
      // pixels.
      if (canvas.At(x, y) != (color | 0xFF000000u)) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

// Where `text` in one colour lands on its own, in the overlay's main font:
// at (x, y) with TextOut, or in `rect` with `format` when given.
Bounds ReferenceText(const wchar_t* text, QRgb color, int x, int y, const RECT* rect = nullptr, UINT format = 0) {
  // The font is built from a default RenderOverlayState's height, weight and face. The transparent
  // background means only glyph pixels change colour, and the earlier font is put back afterwards.
  OverlayCanvas canvas(400, 200);
  const RenderOverlayState defaults;
  CFont font;
  font.CreateFont(defaults.fontHeight, 0, 0, 0, defaults.fontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, defaults.faceName);
  CFont* previous = canvas.dc->SelectObject(&font);
  canvas.dc->SetBkMode(TRANSPARENT);
  canvas.dc->SetTextColor(RGB(qRed(color), qGreen(color), qBlue(color)));
  if (rect) {
    // The RECT is copied because DrawText takes a pointer it may write to, while the caller's rect
    // is const.
    RECT r = *rect;
    canvas.dc->DrawText(text, -1, &r, format);
  } else {
    canvas.dc->TextOut(x, y, text, static_cast<int>(std::wcslen(text)));
  }
  canvas.dc->SelectObject(previous);
  return BoundsOf(canvas, color);
}

constexpr QRgb kWhite = qRgb(255, 255, 255);
// Right-aligned, single-line text with & shown as it stands, as the overlay's right-hand lines are
// expected to use.
constexpr UINT kRight = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;

TEST(OverlayDrawing, AnalyticsBoxesFollowTheScaleFormula) {
  // A 201 by 101 canvas gives the scale factors 200 and 100 used in the comment below.
  OverlayCanvas canvas(201, 101);
  IvaMetadataStore store;
  IvaReport report;
  // x = trunc(32768 * 200 / 65535 + 0.5) = 100, y = trunc(16384 * 100 / 65535 + 0.5) = 25,
  // w = trunc(13107 * 200 / 65535 + 0.5) = 40, h = trunc(19661 * 100 / 65535 + 0.5) = 30.
  report.objects.push_back(AnalyticsBox(32768, 16384, 13107, 19661));
  store.ReplaceWithReport(report);
  DrawAnalyticsBoxes(*canvas.dc, &store, canvas.rect);
  EXPECT_EQ(canvas.At(100, 25), kYellow);
  EXPECT_EQ(canvas.At(139, 25), kYellow) << "x + w - 1";
  EXPECT_EQ(canvas.At(139, 54), kYellow) << "y + h - 1";
  EXPECT_EQ(canvas.At(100, 54), kYellow);
  // Column x + w and row y + h are outside the box: its far edges are x + w − 1 and y + h − 1.
  EXPECT_EQ(canvas.At(140, 25), kGrey);
  EXPECT_EQ(canvas.At(100, 55), kGrey);
  EXPECT_EQ(canvas.Count(kYellow, 0, 0, 201, 24), 0) << "no distance, no label";

  report.objects[0] = AnalyticsBox(32768, 16384, 13107, 19661, L"12");
  store.ReplaceWithReport(report);
  DrawAnalyticsBoxes(*canvas.dc, &store, canvas.rect);
  // Only the distance text changes between the two draws, so the yellow pixels above the box come
  // from its label.
  EXPECT_GT(canvas.Count(kYellow, 95, 8, 160, 24), 0) << "the distance label above the box";
}

TEST(OverlayDrawing, AnEmptyStoreDrawsNothingAndTheLastReportWins) {
  OverlayCanvas canvas(200, 100);
  IvaMetadataStore store;
  const int none[2] = {-1, -1};
  // With nothing stored and the renderer's line at −1, neither call draws.
  DrawAnalyticsBoxes(*canvas.dc, &store, canvas.rect);
  DrawCountingLine(&store, none, none, *canvas.dc, canvas.rect);
  EXPECT_EQ(canvas.Count(kGrey, 0, 0, 200, 100), 200 * 100);

  IvaReport two, one;
  two.objects = {AnalyticsBox(0, 0, 6553, 6553), AnalyticsBox(39321, 39321, 6553, 6553)};
  two.in = 4;
  two.out = 5;
  one.objects = {AnalyticsBox(0, 0, 6553, 6553)};
  store.ReplaceWithReport(two);
  store.ReplaceWithReport(one);
  DrawAnalyticsBoxes(*canvas.dc, &store, canvas.rect);
  EXPECT_EQ(canvas.At(0, 0), kYellow);
  EXPECT_EQ(canvas.At(119, 60), kGrey) << "the second box of the earlier report is gone";
  // The counts shown come from `two`. `one` sets no counts, and the store keeps the earlier ones.
  EXPECT_EQ(store.in, 4) << "a report without counts keeps them";
  EXPECT_EQ(store.out, 5);
}

TEST(OverlayDrawing, CountingLineWithArrowAndLabels) {
  struct Case {
    const char* what;
    int storeLine[4];
    int rendererLine[4];
    bool drawn;
  };
  // The store's line wins when it is fully set. A negative store value passes the choice to the
  // renderer's line, and a negative value in both means no line.
  const Case cases[] = {
      {"the store's line", {16384, 32768, 49151, 32768}, {-1, -1, -1, -1}, true},
      {"the renderer's line when the store's is unset", {-1, 5, 5, 5}, {16384, 32768, 49151, 32768}, true},
      {"nothing when both have a negative value", {-1, 5, 5, 5}, {16384, -1, 49151, 32768}, false},
  };
  for (const Case& c : cases) {
    OverlayCanvas canvas(201, 101);
    IvaMetadataStore store;
    store.lineCrossStartX = c.storeLine[0];
    store.lineCrossStartY = c.storeLine[1];
    store.lineCrossEndX = c.storeLine[2];
    store.lineCrossEndY = c.storeLine[3];
    store.in = 7;
    // The renderer's line is passed as two pairs: start x, y and end x, y.
    DrawCountingLine(&store, &c.rendererLine[0], &c.rendererLine[2], *canvas.dc, canvas.rect);
    if (!c.drawn) {
      EXPECT_EQ(canvas.Count(kGrey, 0, 0, 201, 101), 201 * 101) << c.what;
      continue;
    }
    // P1 = (50, 50), P2 = (150, 50): the line, the tick down to (100, 62)
    // and the arrow up to (100, 25).
    EXPECT_EQ(canvas.At(60, 50), kRed) << c.what;
    EXPECT_EQ(canvas.At(140, 49), kRed) << c.what;
    EXPECT_EQ(canvas.At(100, 58), kRed) << c.what << ": tick";
    EXPECT_EQ(canvas.At(100, 30), kRed) << c.what << ": arrow";
    EXPECT_EQ(canvas.At(100, 70), kGrey) << c.what;
    // Horizontal: the label x equals the end point's, so both are
    // right-aligned, ending below P2 and P1.
    EXPECT_GT(canvas.Count(kRed, 110, 60, 150, 80), 0) << c.what << ": \"In: 7\" below P2";
    EXPECT_EQ(canvas.Count(kRed, 151, 60, 201, 80), 0) << c.what;
    EXPECT_GT(canvas.Count(kRed, 0, 60, 50, 80), 0) << c.what << ": \"Out\" below P1";
  }
}

// A negative count leaves only the name. Otherwise ": " and the number are added.
TEST(OverlayDrawing, LabelsDropNegativeCounts) {
  wchar_t label[kLabelCapacity];
  FormatLabel(label, L"In", -1);
  EXPECT_STREQ(label, L"In");
  FormatLabel(label, L"Out", 12);
  EXPECT_STREQ(label, L"Out: 12");
}

TEST(OverlayDrawing, SelectionFrameIsTwoPixelsRed) {
  OverlayCanvas canvas(50, 40);
  DrawSelectionFrame(*canvas.dc, 50, 40);
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {49, 39}, {48, 38}, {25, 0}, {0, 20}})
    EXPECT_EQ(canvas.At(x, y), kRed) << x << "," << y;
  // Count covers a half-open range: the inside from 2 to 48 and 2 to 38 is 46 by 36 pixels, all of
  // them untouched.
  EXPECT_EQ(canvas.Count(kGrey, 2, 2, 48, 38), 46 * 36);
}

TEST(OverlayDrawing, CentredMessageDarkensItsBox) {
  OverlayCanvas canvas(320, 120, qRgb(200, 200, 200));
  RenderOverlayState state;
  std::wcscpy(state.textLine[5], L"Video loss");
  // Bit 5 of overlayFlags selects textLine[5], the centred message.
  state.overlayFlags = 1u << 5;  // flag 6
  DrawOverlayTexts(*canvas.dc, state, canvas.rect);
  // 200 * (255 - 80) / 255 = 137.25: the box reaches 20 pixels around the text.
  EXPECT_EQ(canvas.At(160, 60 - 10 - 15), qRgb(137, 137, 137));
  EXPECT_EQ(canvas.At(2, 2), qRgb(200, 200, 200));
  EXPECT_GT(canvas.Count(qRgb(255, 255, 255), 100, 40, 220, 80), 10) << "white text";
  // Drawing must not change the message held in the state.
  EXPECT_STREQ(state.textLine[5], L"Video loss");
}

TEST(OverlayDrawing, LongMessageBreaksAtItsThirtiethCharacter) {
  OverlayCanvas canvas(200, 160);
  RenderOverlayState state;
  // 37 characters, more than 30, so the message is drawn on two lines.
  std::wcscpy(state.textLine[5], L"The camera lost its video signal here");
  state.overlayFlags = 1u << 5;
  DrawOverlayTexts(*canvas.dc, state, canvas.rect);
  // Two text lines: the darkened box is taller than one line plus margins.
  int darkRows = 0;
  // The column through the centre counts rows that differ from grey. That means the darkened box
  // and the text together.
  for (int y = 0; y < 160; ++y) darkRows += canvas.At(100, y) != kGrey ? 1 : 0;
  EXPECT_GT(darkRows, 2 * 20 + 40);
}

TEST(OverlayDrawing, IconsStandRightToLeftAndHiddenLinesDrawNothing) {
  OverlayCanvas canvas(300, 100);
  RenderOverlayState state;
  const QRgb key = qRgb(146, 146, 146);
  // Each icon has a one-pixel frame in the key colour, which is drawn as transparent.
  state.chargeIcon = {FramedBitmap(9, 20, qRgb(0, 200, 0), key), 9, 20};
  state.batteryIcon = {FramedBitmap(32, 15, qRgb(0, 0, 200), key), 32, 15};
  std::wcscpy(state.textLine[1], L"never drawn");
  state.overlayFlags = 1u << 2;  // flag 3 draws nothing
  DrawOverlayTexts(*canvas.dc, state, canvas.rect);
  // With the default battery level of −1 and no charging, neither icon is drawn. textLine[1] is
  // not shown under bit 2.
  EXPECT_EQ(canvas.Count(kGrey, 0, 0, 300, 100), 300 * 100) << "level -1, not charging";

  state.batteryLevel = 2;
  state.charging = 1;
  DrawOverlayTexts(*canvas.dc, state, canvas.rect);
  // Charge icon at (300 - 9 - 10, 5), battery at (300 - 19 - 32 - 10, 7).
  EXPECT_EQ(canvas.At(282, 6), qRgb(0, 200, 0));
  EXPECT_EQ(canvas.At(281, 5), kGrey) << "the key colour stays out";
  EXPECT_EQ(canvas.At(240, 8), qRgb(0, 0, 200));
  EXPECT_EQ(canvas.At(239, 8), kGrey);
  // The bitmaps are GDI objects made by FramedBitmap and are freed here.
  DeleteObject(state.chargeIcon.bitmap);
  DeleteObject(state.batteryIcon.bitmap);
}

TEST(OverlayDrawing, TextLinesStandAtTheirPlaces) {
  RenderOverlayState state;
  std::wcscpy(state.textLine[0], L"Gate 01");
  std::wcscpy(state.textLine[2], L"2026-12-13 22:10");
  std::wcscpy(state.textLine[3], L"ALARM");
  std::wcscpy(state.textLine[4], L"12 fps");

  // Line 0: white at (3, 3) over its black shadow one pixel down and right.
  state.overlayFlags = 1u << 0;
  OverlayCanvas line0(400, 200);
  DrawOverlayTexts(*line0.dc, state, line0.rect);
  const Bounds white0 = BoundsOf(line0, kWhite);
  EXPECT_EQ(white0, ReferenceText(L"Gate 01", kWhite, 3, 3));
  const Bounds shadow0 = BoundsOf(line0, kBlack);
  EXPECT_EQ(shadow0.right, white0.right + 1);
  EXPECT_EQ(shadow0.bottom, white0.bottom + 1);

  // Line 3 red, 20 pixels above its own place because line 4 stands below.
  state.overlayFlags = 1u << 3;
  OverlayCanvas line3(400, 200);
  DrawOverlayTexts(*line3.dc, state, line3.rect);
  // Right-aligned in a box 4 pixels in from the right edge: 152 to 176 high, with 400 − 406 = −6
  // as its left side.
  const RECT line3Place{400 - 406, 200 - 20 - 28, 400 - 4, 200 - 20 - 4};
  EXPECT_EQ(BoundsOf(line3, kRed), ReferenceText(L"ALARM", kRed, 0, 0, &line3Place, kRight));

  // Line 2's right edge moves left by the charge and battery icons and
  // their gaps: 9 + 10 + 32 + 20.
  state.overlayFlags = 1u << 1;
  OverlayCanvas plain(400, 200);
  DrawOverlayTexts(*plain.dc, state, plain.rect);
  // The same 4-pixel right margin, with the box from y 3 to 27.
  const RECT line2Place{400 - 346, 3, 400 - 4, 27};
  const Bounds white2 = BoundsOf(plain, kWhite);
  EXPECT_EQ(white2, ReferenceText(L"2026-12-13 22:10", kWhite, 0, 0, &line2Place, kRight));
  const QRgb key = qRgb(146, 146, 146);
  state.chargeIcon = {FramedBitmap(9, 20, qRgb(0, 200, 0), key), 9, 20};
  state.batteryIcon = {FramedBitmap(32, 15, qRgb(0, 0, 200), key), 32, 15};
  state.batteryLevel = 3;
  state.charging = 1;
  OverlayCanvas withIcons(400, 200);
  DrawOverlayTexts(*withIcons.dc, state, withIcons.rect);
  const Bounds moved = BoundsOf(withIcons, kWhite);
  // The text moves left by 71, the sum in the comment above, and stays at the same height.
  EXPECT_EQ(moved.right, white2.right - 71);
  EXPECT_EQ(moved.top, white2.top);
  DeleteObject(state.chargeIcon.bitmap);
  DeleteObject(state.batteryIcon.bitmap);
}

// The motion icon needs bit 4 of overlayFlags and bit 0x20 of eventWord. With bit 3 also set, the
// icon is raised 40 pixels.
TEST(OverlayDrawing, MotionIconOnlyForMotionAboveTheBottomLines) {
  struct Case {
    uint32_t flags;
    uint32_t eventWord;
    int raisedBy;  // -1: no icon
  };
  const Case cases[] = {
      {1u << 4, 0x20, 0},
      {1u << 4 | 1u << 3, 0x21, 40},  // lines 3 and 4 below it
      {1u << 4, 0x01, -1},            // an event, but not motion
      {0, 0x20, -1},                  // the icon is not wanted
  };
  const QRgb inside = qRgb(0, 180, 90);
  for (const Case& c : cases) {
    RenderOverlayState state;
    // The white frame is the icon's key colour and is never drawn.
    state.motionIcon = {FramedBitmap(12, 10, inside, kWhite), 12, 10};
    state.overlayFlags = c.flags;
    state.eventWord = c.eventWord;
    OverlayCanvas canvas(400, 200);
    DrawOverlayTexts(*canvas.dc, state, canvas.rect);
    Bounds expected;
    if (c.raisedBy >= 0) {
      // The icon's top-left corner is 3 pixels in from the right and 8 up from the bottom, less
      // any raise. The inside pixels run from 1 to 10 across and 1 to 8 down.
      const int x = 400 - 12 - 3, y = 200 - c.raisedBy - 10 - 8;
      expected = Bounds{x + 1, y + 1, x + 10, y + 8};  // the white frame stays out
    }
    EXPECT_EQ(BoundsOf(canvas, inside), expected) << c.flags << " " << c.eventWord;
    EXPECT_EQ(canvas.Count(kWhite, 400 - 20, 200 - 70, 400, 200), 0) << "white is the icon's transparent colour";
    DeleteObject(state.motionIcon.bitmap);
  }
}

TEST(OverlayDrawing, MotionAreasAndMap) {
  OverlayCanvas areas(200, 90);
  // Bit i of byte i / 8 stands for cell i. Cell 1 spans x 50 to 100 on this 200 by 90 canvas, so
  // cells 12 to 15 would start at row 90.
  const uint8_t mask[2] = {0x02, 0xF0};  // cell 1; cells 12 to 15 lie below the picture
  DrawMotionAreas(mask, *areas.dc, areas.rect);
  // Blue is blended with the grey below, not painted over it.
  EXPECT_EQ(areas.At(75, 15), qRgb(100, 100, 255)) << "blue merged over grey";
  EXPECT_EQ(areas.At(50, 15), kBlack) << "outline";
  EXPECT_EQ(areas.At(100, 15), kBlack);
  EXPECT_EQ(areas.At(25, 15), kGrey);
  EXPECT_EQ(areas.Count(qRgb(100, 100, 255), 0, 31, 200, 90), 0);

  OverlayCanvas zero(200, 90);
  const uint8_t none[2] = {0, 0};
  DrawMotionAreas(none, *zero.dc, zero.rect);
  EXPECT_EQ(zero.Count(kGrey, 0, 0, 200, 90), 200 * 90);

  OverlayCanvas map(320, 240);
  // Each word is a row of the map and each bit a column. On 320 by 240, the cells are 10 by 10
  // pixels.
  uint32_t cells[24] = {};
  cells[1] = 1u << 2;  // row 1, column 2: (20, 10) .. (30, 20)
  DrawMotionMap(*map.dc, cells, map.rect);
  EXPECT_EQ(map.At(25, 15), kRed);
  // The black outline takes the cell's first and last pixels, 20 to 29 and 10 to 19, and the red
  // fill is inside it.
  EXPECT_EQ(map.At(20, 10), kBlack);
  EXPECT_EQ(map.At(29, 19), kBlack);
  EXPECT_EQ(map.At(31, 15), kGrey);

  // Sizes that do not divide: each cell reaches up to the next whole pixel.
  OverlayCanvas odd(100, 50);  // cells of 3.125 x 2.083 pixels
  uint32_t one[24] = {};
  // Row 1, column 1 starts at trunc(3.125) = 3, trunc(2.083) = 2 and ends at ceil(6.25) = 7,
  // ceil(4.17) = 5. The outline is at columns 3 and 6 and rows 2 and 4.
  one[1] = 1u << 1;  // (3, 2) .. (7, 5): truncated corner, rounded-up far edges
  DrawMotionMap(*odd.dc, one, odd.rect);
  EXPECT_EQ(odd.At(4, 3), kRed);
  EXPECT_EQ(odd.At(5, 3), kRed);
  EXPECT_EQ(odd.At(6, 3), kBlack);
  EXPECT_EQ(odd.At(4, 4), kBlack);
  EXPECT_EQ(odd.At(7, 3), kGrey);
  OverlayCanvas full(100, 50);
  uint32_t all[24];
  std::fill(std::begin(all), std::end(all), 0xFFFFFFFFu);
  DrawMotionMap(*full.dc, all, full.rect);
  // With every cell set, the rounded-up edges must tile the canvas fully.
  EXPECT_EQ(full.Count(kGrey, 0, 0, 100, 50), 0) << "no gap between cells, none at the edges";
}

TEST(OverlayDrawing, ZoomSelectionScalesToTheSurface) {
  OverlayCanvas canvas(100, 50);
  const int negative[4] = {-1, 0, 10, 10};
  // A negative coordinate means no selection.
  DrawZoomSelection(negative, *canvas.dc, 100, 50, 200, 100);
  EXPECT_EQ(canvas.Count(kGrey, 0, 0, 100, 50), 100 * 50);
  const int zoom[4] = {20, 20, 120, 80};  // window pixels of a 200 x 100 window
  // Window coordinates are scaled by 100/200 and 50/100, so (20, 20) and (120, 80) become (10, 10)
  // and (60, 40). The edges are drawn at 59 and 39.
  DrawZoomSelection(zoom, *canvas.dc, 100, 50, 200, 100);
  // Inverting grey 100 gives 255 − 100 = 155.
  EXPECT_EQ(canvas.At(10, 10), qRgb(155, 155, 155)) << "inverted dot at (10, 10)";
  EXPECT_EQ(canvas.At(11, 10), kGrey);
  EXPECT_EQ(canvas.At(59, 39), qRgb(155, 155, 155)) << "right and bottom edges at 59 and 39";
  EXPECT_EQ(canvas.At(58, 39), kGrey) << "dotted";
}

TEST(OverlayDrawing, BatteryLevelsMapToExistingIcons) {
  // Levels are clamped to 0 to 5 and mapped to the ids 146 to 151 in order.
  EXPECT_EQ(BatteryIconResourceId(0), 146);
  EXPECT_EQ(BatteryIconResourceId(5), 151);
  EXPECT_EQ(BatteryIconResourceId(37), 151);
  EXPECT_EQ(BatteryIconResourceId(-3), 146);
}

}  // namespace
