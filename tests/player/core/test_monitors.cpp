/*
 * Each test first builds a FakeMonitors layout and then checks what CMonitors and CMonitor report
 * for it. The checks cover which monitor a window maps to (by window object and by handle), screen
 * versus work-area rectangles, enumeration, primary flags, the virtual desktop, and centring and
 * clipping rectangles. The set test also changes the layout while a CMonitors set is alive.
 */
#include <gtest/gtest.h>

#include "player/core/monitors.h"
#include "rigs/test_window.h"
#include "tests/support/fake_monitors.h"

using orvo::test::FakeMonitors;

namespace {

// Compares all four edges, so the expectations can name whole rectangles.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Left: 1920 x 1080 at the origin (primary); right: 1280 x 1024 beside it,
// 100 pixels lower.
const RECT kLeft{0, 0, 1920, 1080};
// 1920..3200 is 1280 wide and 100..1124 is 1024 high, which leaves an uncovered gap at y 0..99 for
// x of 1920 and beyond.
const RECT kRight{1920, 100, 3200, 1124};

// Overlap decides first. {1800..2800} covers 120 pixels of the left monitor and 880 of the right,
// so it goes right. {1000..2000} covers 920 against 80, so it goes left. Rectangles touching no
// monitor go to the closer one: {2000,1200} lies 76 pixels below the right monitor's bottom.
TEST(Monitors, AWindowGoesToTheMonitorHoldingMostOfItElseTheNearest) {
  FakeMonitors fake({FakeMonitors::At(kLeft, L"left", true), FakeMonitors::At(kRight, L"right")});
  orvo::test::TestWindow window;
  struct Case {
    RECT window;
    const RECT* expected;
    const char* what;
  } cases[] = {
      {{100, 100, 1100, 700}, &kLeft, "inside the left monitor"},
      {{1800, 200, 2800, 800}, &kRight, "mostly on the right one"},
      {{1000, 200, 2000, 800}, &kLeft, "mostly on the left one"},
      {{3400, 300, 3600, 500}, &kRight, "beyond the right edge"},
      {{-500, -400, -100, -100}, &kLeft, "above and left of everything"},
      {{2000, 1200, 2400, 1300}, &kRight, "below the right one"},
  };
  for (const Case& c : cases) {
    window.MoveWindow(&c.window, FALSE);
    RECT screen{};
    CMonitors::NearestToWindow(&window).GetScreenRect(&screen);
    EXPECT_TRUE(SameRect(screen, *c.expected)) << c.what;
    // The handle overload must agree with the window-object overload for every case.
    CMonitors::NearestToWindow(window.GetSafeHwnd()).GetScreenRect(&screen);
    EXPECT_TRUE(SameRect(screen, *c.expected)) << c.what << " (by handle)";
  }
}

// The expected work area is 40 pixels shorter at the bottom, so the two getters must read
// different rectangles.
TEST(Monitors, TheScreenRectIsTheWholeMonitorNotItsWorkArea) {
  FakeMonitors fake({FakeMonitors::At(RECT{0, 0, 1366, 768}, L"only")});
  // No monitor is flagged primary in this layout, yet the only one is expected back as primary.
  const CMonitor only = CMonitors::GetPrimaryMonitor();
  RECT screen{}, work{};
  only.GetScreenRect(&screen);
  only.GetWorkAreaRect(&work);
  EXPECT_TRUE(SameRect(screen, RECT{0, 0, 1366, 768}));
  EXPECT_TRUE(SameRect(work, RECT{0, 0, 1366, 728}));
}

TEST(Monitors, TheSetListsTheMonitorsAndNoticesOneGoing) {
  FakeMonitors fake({FakeMonitors::At(kLeft, L"left"), FakeMonitors::At(kRight, L"right")});
  CMonitors set;
  // ASSERT, so the indexed lookups below never run against a wrong count.
  ASSERT_EQ(set.GetCount(), 2);
  CString name;
  set.GetMonitor(1).GetName(name);
  EXPECT_STREQ(name.GetString(), L"right");
  EXPECT_TRUE(set.GetMonitor(0).IsPrimaryMonitor());
  EXPECT_FALSE(set.GetMonitor(1).IsPrimaryMonitor());
  // An index past the count gives an object whose IsMonitor is false, not a failure.
  EXPECT_FALSE(set.GetMonitor(2).IsMonitor());
  RECT desktop{};
  CMonitors::GetVirtualDesktopRect(&desktop);
  // This is the bounding box of both monitors, gap included: right 3200 and bottom 1124.
  EXPECT_TRUE(SameRect(desktop, RECT{0, 0, 3200, 1124}));
  EXPECT_TRUE(CMonitors::IsOnScreen(POINT{1919, 0}));
  // The right edge is exclusive: x 1919 is on the left monitor, while x 1920 at y 50 falls in the
  // gap.
  EXPECT_FALSE(CMonitors::IsOnScreen(POINT{1920, 50})) << "the gap above the right monitor";

  // The set was filled before the layout changed, yet its second entry must now report no monitor.
  fake.Replace({FakeMonitors::At(kLeft, L"left")});
  EXPECT_TRUE(set.GetMonitor(0).IsMonitor());
  EXPECT_FALSE(set.GetMonitor(1).IsMonitor()) << "unplugged";
}

TEST(Monitors, RectanglesAreCentredAndKeptInside) {
  FakeMonitors fake({FakeMonitors::At(kRight, L"right")});
  const CMonitor right = CMonitors::GetPrimaryMonitor();
  RECT r{0, 0, 200, 100};
  // Centre of the right monitor is (2560, 612). Minus half of 200x100 gives left 2460 and top 562,
  // and the size is kept.
  right.CenterRectToMonitor(&r);
  EXPECT_TRUE(SameRect(r, RECT{2460, 562, 2660, 662}));
  RECT outside{3100, 1100, 3300, 1200};
  // The rectangle is moved inside, not cut. Right 3300 becomes 3200, so left is 3000; bottom 1200
  // becomes 1124, so top is 1024.
  right.ClipRectToMonitor(&outside);
  EXPECT_TRUE(SameRect(outside, RECT{3000, 1024, 3200, 1124}));
}

}  // namespace
