// The privacy-mask editor's tracker driven press, move, release: selection
// with Ctrl and Shift, group moves kept inside the view, one zone resized by
// its handle, rubber bands that make zones, deleting with a question, and
// the drawing of zones and handles.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <QImage>

#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/surface.h"
#include "player/liveview/views/control_tracker.h"
#include "rigs/test_window.h"
#include "tests/player/liveview/rect_edges.h"
#include "tests/support/message_box_recorder.h"

namespace {

using orvo::test::Edges;

// A 320 x 240 view holding a tracker with zones A (10,10)-(50,50) and
// B (100,10)-(150,50).
struct Editor {
  orvo::test::TestWindow view;
  CControlTracker tracker;
  CControlRect* a = nullptr;
  CControlRect* b = nullptr;

  Editor() {
    view.MoveWindow(0, 0, 320, 240);
    view.ShowWindow(SW_SHOW);
    tracker.SetParentWindow(&view);
    a = AddZone(RECT{10, 10, 50, 50});
    b = AddZone(RECT{100, 10, 150, 50});
  }
  CControlRect* AddZone(const RECT& rect) {
    auto* zone = new CControlRect;
    zone->Create(&view, rect);
    tracker.AddZone(zone);
    return zone;
  }
  // Press, one move, release.
  int Drag(CPoint from, CPoint to, UINT flags = MK_LBUTTON) {
    const int hit = tracker.OnLButtonDown(from, flags);
    tracker.OnMouseMove(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    tracker.OnMouseMove(to);
    tracker.OnLButtonUp(to);
    return hit;
  }
  int Click(CPoint at, UINT flags = MK_LBUTTON) { return Drag(at, at, flags); }
  std::vector<CControlRect*> Selection() const { return tracker.Selection(); }
};

TEST(ControlTracker, ClicksSelectWithControlTogglingAndShiftAdding) {
  const struct {
    const char* what;
    bool startWithBoth;  // A and B selected before the click
    CPoint at;
    UINT flags;
    int result;
    std::vector<int> selection;  // 0 = A, 1 = B
  } cases[] = {
      {"plain click selects that zone alone", true, {20, 20}, MK_LBUTTON, 1, {0, 1}},
      {"plain click on an unselected zone", false, {120, 20}, MK_LBUTTON, 1, {1}},
      {"ctrl-click deselects a selected zone", true, {20, 20}, MK_CONTROL, 1, {1}},
      {"ctrl-click selects an unselected zone", false, {20, 20}, MK_CONTROL, 1, {0}},
      {"shift-click adds", false, {120, 20}, MK_SHIFT, 1, {1}},
      {"shift-click on a selected zone keeps it once", true, {120, 20}, MK_SHIFT, 1, {0, 1}},
      {"ctrl-click on empty space changes nothing", true, {250, 200}, MK_CONTROL, 0, {0, 1}},
      {"shift-click on empty space changes nothing", true, {250, 200}, MK_SHIFT, 0, {0, 1}},
      {"plain click on empty space clears", true, {250, 200}, MK_LBUTTON, 0, {}},
      {"a handle outside the frame hits its zone", false, {52, 52}, MK_LBUTTON, 1, {0}},
  };
  for (const auto& c : cases) {
    Editor e;
    if (c.startWithBoth) {
      e.tracker.Select(e.a);
      e.tracker.Select(e.b);
    }
    EXPECT_EQ(e.Click(c.at, c.flags), c.result) << c.what;
    std::vector<CControlRect*> expected;
    for (int i : c.selection) expected.push_back(i == 0 ? e.a : e.b);
    EXPECT_EQ(e.Selection(), expected) << c.what;
    EXPECT_EQ(e.a->selected, e.tracker.IsSelected(e.a)) << c.what;
    EXPECT_EQ(e.tracker.GetZoneCount(), 2) << c.what << ": a click makes no zone";
  }
}

// Dragging inside a selected zone moves the selection by one offset; a
// clamp that keeps one zone in the view holds for the zones after it.
TEST(ControlTracker, DraggingMovesTheSelectionInsideTheView) {
  const struct {
    const char* what;
    bool bFirst;  // B selected before A
    CPoint from, to;
    RECT a, b;
  } cases[] = {
      {"both move by the same offset", false, {20, 20}, {35, 60}, {25, 50, 65, 90}, {115, 50, 165, 90}},
      {"A stops at x 0 and B with it", false, {20, 20}, {-30, 20}, {0, 10, 40, 50}, {90, 10, 140, 50}},
      {"B moved before A's clamp", true, {20, 20}, {-30, 20}, {0, 10, 40, 50}, {50, 10, 100, 50}},
      {"the bottom edge holds too", false, {20, 20}, {20, 400}, {10, 200, 50, 240}, {100, 200, 150, 240}},
  };
  for (const auto& c : cases) {
    Editor e;
    e.tracker.Select(c.bFirst ? e.b : e.a);
    e.tracker.Select(c.bFirst ? e.a : e.b);
    EXPECT_EQ(e.Drag(c.from, c.to), 1) << c.what;
    EXPECT_EQ(Edges(e.a->m_rect), Edges(c.a)) << c.what;
    EXPECT_EQ(Edges(e.b->m_rect), Edges(c.b)) << c.what;
    // The windows follow their zones.
    EXPECT_EQ(Edges(orvo::ui::RectInParent(e.a)), Edges(c.a)) << c.what;
    EXPECT_EQ(e.Selection().size(), 2u) << c.what;
  }
}

TEST(ControlTracker, AHandleResizesOnlyItsZone) {
  const struct {
    const char* what;
    CPoint handle, to;
    RECT a;
  } cases[] = {
      {"bottom-right corner", {52, 52}, {82, 72}, {10, 10, 80, 70}},
      {"top-left corner", {7, 7}, {-3, 27}, {0, 30, 50, 50}},
      {"left side, not past the right edge", {7, 30}, {90, 30}, {49, 10, 50, 50}},
      {"top side", {30, 7}, {30, 2}, {10, 5, 50, 50}},
  };
  for (const auto& c : cases) {
    Editor e;
    e.tracker.Select(e.a);
    e.tracker.Select(e.b);
    EXPECT_EQ(e.Drag(c.handle, c.to), 1) << c.what;
    EXPECT_EQ(Edges(e.a->m_rect), Edges(c.a)) << c.what;
    EXPECT_EQ(Edges(orvo::ui::RectInParent(e.a)), Edges(c.a)) << c.what;
    EXPECT_EQ(Edges(e.b->m_rect), Edges(RECT{100, 10, 150, 50})) << c.what;
    EXPECT_EQ(e.Selection().size(), 2u) << c.what;
  }
}

TEST(ControlTracker, RubberBandsMakeAtMostThreeZones) {
  Editor e;
  e.tracker.Select(e.a);
  // Drawn up and to the left: the zone is normalised, made and not selected.
  EXPECT_EQ(e.Drag({220, 150}, {180, 120}), 0);
  ASSERT_EQ(e.tracker.GetZoneCount(), 3);
  CControlRect* made = e.tracker.GetZone(2);
  EXPECT_EQ(Edges(made->m_rect), Edges(RECT{180, 120, 220, 150}));
  EXPECT_EQ(Edges(orvo::ui::RectInParent(made)), Edges(RECT{180, 120, 220, 150}));
  EXPECT_TRUE(made->IsWindowVisible());
  EXPECT_TRUE(e.Selection().empty());
  EXPECT_FALSE(made->selected);
  // A fourth band leaves three zones.
  e.Drag({200, 200}, {260, 230});
  EXPECT_EQ(e.tracker.GetZoneCount(), 3);
  EXPECT_EQ(e.tracker.GetZone(3), nullptr);
  // A click without a drag, or a band without area, makes no zone.
  Editor f;
  f.Click({250, 200});
  f.Drag({250, 200}, {300, 200});
  EXPECT_EQ(f.tracker.GetZoneCount(), 2);
}

TEST(ControlTracker, RightClickAsksForEveryZoneUnderThePoint) {
  // C overlaps A (first in the list, apart from C) and B (C's neighbour, so
  // deleting B moves C up into the place just asked about).
  struct Case {
    CPoint at;
    CControlRect* Editor::*survivor;
  };
  for (const Case& test : {Case{{40, 40}, &Editor::b}, Case{{110, 40}, &Editor::a}})
    for (const int answer : {IDYES, IDNO}) {
      SCOPED_TRACE(testing::Message() << test.at.x << "," << test.at.y << " answer " << answer);
      Editor e;
      CControlRect* c = e.AddZone(RECT{30, 30, 120, 45});
      e.tracker.Select(e.a);
      e.tracker.Select(e.b);
      e.tracker.Select(c);
      orvo::test::MessageBoxRecorder boxes(answer);
      e.tracker.DeleteZoneAt(test.at.x, test.at.y);
      ASSERT_EQ(boxes.calls().size(), 2u) << "once per zone under the point";
      EXPECT_EQ(boxes.calls()[0].text, L"Do you really want to delete this privacy mask zone?");
      EXPECT_EQ(boxes.calls()[0].type & 0xF, MB_YESNO);
      if (answer == IDYES) {
        ASSERT_EQ(e.tracker.GetZoneCount(), 1);
        EXPECT_EQ(e.tracker.GetZone(0), e.*test.survivor);
        EXPECT_EQ(e.Selection(), std::vector<CControlRect*>{e.*test.survivor}) << "deleted zones leave the selection";
        // A press where a deleted zone was draws a new band, hitting nothing.
        EXPECT_EQ(e.Drag(test.at, CPoint(test.at.x + 20, test.at.y + 20)), 0);
        EXPECT_EQ(e.tracker.GetZoneCount(), 2);
      } else {
        EXPECT_EQ(e.tracker.GetZoneCount(), 3);
        EXPECT_EQ(e.Selection().size(), 3u);
      }
    }
}

// Zones are black windows; only the selected one shows its frame and its
// handles outside it.
TEST(ControlTracker, SelectedZonesShowFrameAndHandles) {
  Editor e;
  EXPECT_EQ(e.Click({20, 20}), 1);
  {
    CClientDC dc(&e.view);
    dc.FillSolidRect(0, 0, 320, 240, RGB(255, 255, 255));
    e.tracker.Draw(&dc);
  }
  {
    auto surface = orvo::ui::SurfaceOf(e.view.GetSafeHwnd());
    std::lock_guard lock(surface->lock());
    const QImage& image = surface->image();
    EXPECT_EQ(image.pixel(7, 7), qRgb(0, 0, 0)) << "A's top-left handle";
    EXPECT_EQ(image.pixel(52, 52), qRgb(0, 0, 0)) << "A's bottom-right handle";
    EXPECT_EQ(image.pixel(30, 9), qRgb(0, 0, 0)) << "A's frame";
    EXPECT_EQ(image.pixel(97, 7), qRgb(255, 255, 255)) << "B is not selected";
    EXPECT_EQ(image.pixel(125, 9), qRgb(255, 255, 255));
    std::filesystem::create_directories(ORVO_TEST_OUTPUT_DIR);
    image.save(QString::fromUtf8(ORVO_TEST_OUTPUT_DIR "/privacy-zones.png"));
  }
  // The zones' own windows are black.
  for (CControlRect* zone : {e.a, e.b}) {
    EXPECT_TRUE(orvo::test::PumpUntil([&] {
      auto surface = orvo::ui::SurfaceOf(zone->GetSafeHwnd());
      std::lock_guard lock(surface->lock());
      return surface->image().pixel(20, 20) == qRgb(0, 0, 0);
    }));
  }
}

}  // namespace
