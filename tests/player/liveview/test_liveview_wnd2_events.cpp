#include <gtest/gtest.h>

#include "platform/ui/window/timers.h"
#include "player/core/player_messages.h"
#include "player/video/parsers/sei_metadata.h"
#include "tests/player/liveview/liveview_wnd2_rig.h"

namespace {

using namespace orvo::test;

int Received(const TestWindow& window, UINT message, WPARAM wParam) {
  int n = 0;
  for (const ReceivedMessage& m : window.received()) n += m.message == message && m.wParam == wParam;
  return n;
}

// One picture whose SEI carries an event text (input 1, motion and a
// temperature alarm with its value) and a power text: the cell hears of
// the picture and of the new events once, the renderer gets the bits, the
// icons and the texts, and each event timer clears its own bit.
TEST(LiveviewWnd2Events, SeiEventsReachTheCellAndTheirTimersClearThem) {
  FakeHttpCamera camera;
  const AccessUnit sei = SeiMetadataNal({SeiBlock(kSeiTagEvents, std::string("IO1:1 M0:1 T0:1 TL0:C25.500") + '\0'),
                                         SeiBlock(kSeiTagPowerStatus, "Solar:  13.50V,  0.20A / Battery: 12.90V, 0.30A")});
  camera.Serve(kH264StreamPath,
               RecordStreamHandler(LiveRecords(RedPictures(1), sei), {.ending = RecordStreamOptions::Ending::Hold}));
  ViewRig rig(camera.port(), 1);
  rig.view->SetOption(OPTION_EVENT_ICONS, TRUE);
  rig.Play();
  const HWND view = rig.hwnd();
  constexpr int kEvents = EVENT_INPUT1 | EVENT_MOTION | EVENT_TEMPERATURE;
  ASSERT_TRUE(PumpUntil([&] { return rig.view->EventWord() == kEvents && rig.view->Renderer(); }));
  EXPECT_TRUE(PumpUntil([&] { return Received(rig.cell, WM_VIEW_VIDEO_ARRIVED, reinterpret_cast<WPARAM>(view)) == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return Received(rig.cell, WM_CAMERA_EVENT, kEvents) == 1; }));

  auto renderer = rig.view->Renderer();
  RenderOverlayState overlay = renderer->OverlaySnapshot();
  EXPECT_EQ(overlay.eventWord, static_cast<uint32_t>(kEvents));
  EXPECT_STREQ(overlay.textLine[1], L"+25.5 C");
  EXPECT_EQ(overlay.batteryLevel, 3);
  EXPECT_EQ(overlay.charging, 1);
  EXPECT_NE(overlay.batteryIcon.bitmap, nullptr);
  const HBITMAP alarmIcon = overlay.temperatureIcon.bitmap;
  EXPECT_NE(alarmIcon, nullptr);

  for (int bit : {EVENT_INPUT1, EVENT_MOTION, EVENT_TEMPERATURE})
    EXPECT_EQ(orvo::ui::TimerPeriod(view, TIMER_EVENT_BASE + bit), kEventTimerPeriodMs) << bit;
  ASSERT_TRUE(orvo::ui::FireTimer(view, TIMER_EVENT_BASE + EVENT_INPUT1));
  EXPECT_EQ(rig.view->EventWord(), EVENT_MOTION | EVENT_TEMPERATURE);
  EXPECT_EQ(renderer->OverlaySnapshot().eventWord, static_cast<uint32_t>(EVENT_MOTION | EVENT_TEMPERATURE));
  EXPECT_FALSE(orvo::ui::TimerPeriod(view, TIMER_EVENT_BASE + EVENT_INPUT1)) << "the timer ends itself";

  ASSERT_TRUE(orvo::ui::FireTimer(view, TIMER_EVENT_BASE + EVENT_TEMPERATURE));
  overlay = renderer->OverlaySnapshot();
  EXPECT_EQ(overlay.eventWord, static_cast<uint32_t>(EVENT_MOTION));
  EXPECT_NE(overlay.temperatureIcon.bitmap, alarmIcon) << "the normal icon is back";

  // Event icons off: the remaining bits go at once.
  rig.view->SetOption(OPTION_EVENT_ICONS, FALSE);
  EXPECT_EQ(rig.view->EventWord(), 0);
  EXPECT_EQ(renderer->OverlaySnapshot().eventWord, 0u);
  rig.Destroy();
}

}  // namespace
