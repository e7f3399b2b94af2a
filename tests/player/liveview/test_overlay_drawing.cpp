#include <gtest/gtest.h>

#include <cwchar>

#include "player/liveview/iva_metadata_store.h"
#include "player/liveview/overlay_drawing.h"
#include "tests/player/liveview/overlay_canvas.h"

using orvo::test::FramedBitmap;
using orvo::test::OverlayCanvas;

namespace {

constexpr QRgb kGrey = qRgb(100, 100, 100);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);

IvaObject Box(int left, int top, int width, int height, const wchar_t* distance = L"") {
  IvaObject o;
  o.bBoxLeftCol = left;
  o.bBoxTopCol = top;
  o.bBoxWidth = width;
  o.bBoxHeight = height;
  std::wcsncpy(o.distance, distance, 3);
  return o;
}

TEST(OverlayDrawing, AnalyticsBoxesFollowTheScaleFormula) {
  OverlayCanvas canvas(201, 101);
  IvaMetadataStore store;
  IvaReport report;
  // x = trunc(32768 * 200 / 65535 + 0.5) = 100, y = trunc(16384 * 100 / 65535 + 0.5) = 25,
  // w = trunc(13107 * 200 / 65535 + 0.5) = 40, h = trunc(19661 * 100 / 65535 + 0.5) = 30.
  report.objects.push_back(Box(32768, 16384, 13107, 19661));
  store.ReplaceWithReport(report);
  DrawAnalyticsBoxes(*canvas.dc, &store, canvas.rect);
  EXPECT_EQ(canvas.At(100, 25), kYellow);
  EXPECT_EQ(canvas.At(139, 25), kYellow) << "x + w - 1";
  EXPECT_EQ(canvas.At(139, 54), kYellow) << "y + h - 1";
  EXPECT_EQ(canvas.At(100, 54), kYellow);
  EXPECT_EQ(canvas.At(140, 25), kGrey);
  EXPECT_EQ(canvas.At(100, 55), kGrey);
  EXPECT_EQ(canvas.Count(kYellow, 0, 0, 201, 24), 0) << "no distance, no label";

  report.objects[0] = Box(32768, 16384, 13107, 19661, L"12");
  store.ReplaceWithReport(report);
  DrawAnalyticsBoxes(*canvas.dc, &store, canvas.rect);
  EXPECT_GT(canvas.Count(kYellow, 95, 8, 160, 24), 0) << "the distance label above the box";
}

TEST(OverlayDrawing, AnEmptyStoreDrawsNothingAndTheLastReportWins) {
  OverlayCanvas canvas(200, 100);
  IvaMetadataStore store;
  const int none[2] = {-1, -1};
  DrawAnalyticsBoxes(*canvas.dc, &store, canvas.rect);
  DrawCountingLine(&store, none, none, *canvas.dc, canvas.rect);
  EXPECT_EQ(canvas.Count(kGrey, 0, 0, 200, 100), 200 * 100);

  IvaReport two, one;
  two.objects = {Box(0, 0, 6553, 6553), Box(39321, 39321, 6553, 6553)};
  two.in = 4;
  two.out = 5;
  one.objects = {Box(0, 0, 6553, 6553)};
  store.ReplaceWithReport(two);
  store.ReplaceWithReport(one);
  DrawAnalyticsBoxes(*canvas.dc, &store, canvas.rect);
  EXPECT_EQ(canvas.At(0, 0), kYellow);
  EXPECT_EQ(canvas.At(119, 60), kGrey) << "the second box of the earlier report is gone";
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
  EXPECT_EQ(canvas.Count(kGrey, 2, 2, 48, 38), 46 * 36);
}

TEST(OverlayDrawing, CentredMessageDarkensItsBox) {
  OverlayCanvas canvas(320, 120, qRgb(200, 200, 200));
  RenderOverlayState state;
  std::wcscpy(state.textLine[5], L"Video loss");
  state.overlayFlags = 1u << 5;  // flag 6
  DrawOverlayTexts(*canvas.dc, state, canvas.rect);
  // 200 * (255 - 80) / 255 = 137.25: the box reaches 20 pixels around the text.
  EXPECT_EQ(canvas.At(160, 60 - 10 - 15), qRgb(137, 137, 137));
  EXPECT_EQ(canvas.At(2, 2), qRgb(200, 200, 200));
  EXPECT_GT(canvas.Count(qRgb(255, 255, 255), 100, 40, 220, 80), 10) << "white text";
  EXPECT_STREQ(state.textLine[5], L"Video loss");
}

TEST(OverlayDrawing, LongMessageBreaksAtItsThirtiethCharacter) {
  OverlayCanvas canvas(200, 160);
  RenderOverlayState state;
  std::wcscpy(state.textLine[5], L"The camera lost its video signal here");
  state.overlayFlags = 1u << 5;
  DrawOverlayTexts(*canvas.dc, state, canvas.rect);
  // Two text lines: the darkened box is taller than one line plus margins.
  int darkRows = 0;
  for (int y = 0; y < 160; ++y) darkRows += canvas.At(100, y) != kGrey ? 1 : 0;
  EXPECT_GT(darkRows, 2 * 20 + 40);
}

TEST(OverlayDrawing, IconsStandRightToLeftAndHiddenLinesDrawNothing) {
  OverlayCanvas canvas(300, 100);
  RenderOverlayState state;
  const QRgb key = qRgb(146, 146, 146);
  state.chargeIcon = {FramedBitmap(9, 20, qRgb(0, 200, 0), key), 9, 20};
  state.batteryIcon = {FramedBitmap(32, 15, qRgb(0, 0, 200), key), 32, 15};
  std::wcscpy(state.textLine[1], L"never drawn");
  state.overlayFlags = 1u << 2;  // flag 3 draws nothing
  DrawOverlayTexts(*canvas.dc, state, canvas.rect);
  EXPECT_EQ(canvas.Count(kGrey, 0, 0, 300, 100), 300 * 100) << "level -1, not charging";

  state.batteryLevel = 2;
  state.charging = 1;
  DrawOverlayTexts(*canvas.dc, state, canvas.rect);
  // Charge icon at (300 - 9 - 10, 5), battery at (300 - 19 - 32 - 10, 7).
  EXPECT_EQ(canvas.At(282, 6), qRgb(0, 200, 0));
  EXPECT_EQ(canvas.At(281, 5), kGrey) << "the key colour stays out";
  EXPECT_EQ(canvas.At(240, 8), qRgb(0, 0, 200));
  EXPECT_EQ(canvas.At(239, 8), kGrey);
  DeleteObject(state.chargeIcon.bitmap);
  DeleteObject(state.batteryIcon.bitmap);
}

TEST(OverlayDrawing, MotionAreasAndMap) {
  OverlayCanvas areas(200, 90);
  const uint8_t mask[2] = {0x02, 0xF0};  // cell 1; cells 12 to 15 lie below the picture
  DrawMotionAreas(mask, *areas.dc, areas.rect);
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
  uint32_t cells[24] = {};
  cells[1] = 1u << 2;  // row 1, column 2: (20, 10) .. (30, 20)
  DrawMotionMap(*map.dc, cells, map.rect);
  EXPECT_EQ(map.At(25, 15), kRed);
  EXPECT_EQ(map.At(20, 10), kBlack);
  EXPECT_EQ(map.At(29, 19), kBlack);
  EXPECT_EQ(map.At(31, 15), kGrey);
}

TEST(OverlayDrawing, ZoomSelectionScalesToTheSurface) {
  OverlayCanvas canvas(100, 50);
  const int negative[4] = {-1, 0, 10, 10};
  DrawZoomSelection(negative, *canvas.dc, 100, 50, 200, 100);
  EXPECT_EQ(canvas.Count(kGrey, 0, 0, 100, 50), 100 * 50);
  const int zoom[4] = {20, 20, 120, 80};  // window pixels of a 200 x 100 window
  DrawZoomSelection(zoom, *canvas.dc, 100, 50, 200, 100);
  EXPECT_EQ(canvas.At(10, 10), qRgb(155, 155, 155)) << "inverted dot at (10, 10)";
  EXPECT_EQ(canvas.At(11, 10), kGrey);
  EXPECT_EQ(canvas.At(59, 39), qRgb(155, 155, 155)) << "right and bottom edges at 59 and 39";
  EXPECT_EQ(canvas.At(58, 39), kGrey) << "dotted";
}

TEST(OverlayDrawing, BatteryLevelsMapToExistingIcons) {
  EXPECT_EQ(BatteryIconResourceId(0), 146);
  EXPECT_EQ(BatteryIconResourceId(5), 151);
  EXPECT_EQ(BatteryIconResourceId(37), 151);
  EXPECT_EQ(BatteryIconResourceId(-3), 146);
}

}  // namespace
