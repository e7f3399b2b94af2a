#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/window/timers.h"
#include "player/core/player_messages.h"
#include "player/video/blt_video_render.h"
#include "player/video/iva_metadata_store.h"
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
// icons and the texts. A second picture with input 1 still on and input 2
// new adds input 2 to the word and tells the cell of input 2 alone. Each
// event timer clears its own bit.
TEST(LiveviewWnd2Events, SeiEventsReachTheCellAndTheirTimersClearThem) {
  FakeHttpCamera camera;
  const AccessUnit sei =
      SeiMetadataNal({SeiBlock(kSeiTagEvents, std::string("IO1:1 M0:1 T0:1 TL0:C25.500") + '\0'),
                      SeiBlock(kSeiTagPowerStatus, "Solar:  13.50V,  0.20A / Battery: 12.90V, 0.30A")});
  const AccessUnit next = SeiMetadataNal({SeiBlock(kSeiTagEvents, std::string("IO1:1 IO2:1 TL0:C25.500") + '\0')});
  TwoPartStream stream;
  camera.Serve(kH264StreamPath, stream.Handler(LiveRecords(RedPictures(1), sei),
                                               SplitMediaRecords(LiveRecords(RedPictures(1), next)).back()));
  ViewRig rig(camera.port(), 1);
  rig.view->SetOption(OPTION_EVENT_ICONS, TRUE);
  rig.Play();
  const HWND view = rig.hwnd();
  constexpr int kEvents = EVENT_INPUT1 | EVENT_MOTION | EVENT_TEMPERATURE;
  ASSERT_TRUE(PumpUntil([&] { return rig.view->EventWord() == kEvents && rig.view->Renderer(); }));
  EXPECT_TRUE(
      PumpUntil([&] { return Received(rig.cell, WM_VIEW_VIDEO_ARRIVED, reinterpret_cast<WPARAM>(view)) == 1; }));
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

  stream.go.set_value();
  EXPECT_TRUE(
      PumpUntil([&] { return Received(rig.cell, WM_VIEW_VIDEO_ARRIVED, reinterpret_cast<WPARAM>(view)) == 2; }));
  EXPECT_TRUE(PumpUntil([&] { return Received(rig.cell, WM_CAMERA_EVENT, EVENT_INPUT2) == 1; }));
  EXPECT_EQ(Received(rig.cell, WM_CAMERA_EVENT, EVENT_INPUT1 | EVENT_INPUT2), 0) << "input 1 was already on";
  constexpr int kAll = kEvents | EVENT_INPUT2;
  EXPECT_EQ(rig.view->EventWord(), kAll);
  EXPECT_EQ(renderer->OverlaySnapshot().eventWord, static_cast<uint32_t>(kAll));

  for (int bit : {EVENT_INPUT1, EVENT_INPUT2, EVENT_MOTION, EVENT_TEMPERATURE})
    EXPECT_EQ(orvo::ui::TimerPeriod(view, TIMER_EVENT_BASE + bit), kEventTimerPeriodMs) << bit;
  ASSERT_TRUE(orvo::ui::FireTimer(view, TIMER_EVENT_BASE + EVENT_INPUT1));
  EXPECT_EQ(rig.view->EventWord(), kAll & ~EVENT_INPUT1);
  EXPECT_EQ(renderer->OverlaySnapshot().eventWord, static_cast<uint32_t>(kAll & ~EVENT_INPUT1));
  EXPECT_FALSE(orvo::ui::TimerPeriod(view, TIMER_EVENT_BASE + EVENT_INPUT1)) << "the timer ends itself";

  ASSERT_TRUE(orvo::ui::FireTimer(view, TIMER_EVENT_BASE + EVENT_TEMPERATURE));
  overlay = renderer->OverlaySnapshot();
  EXPECT_EQ(overlay.eventWord, static_cast<uint32_t>(EVENT_INPUT2 | EVENT_MOTION));
  EXPECT_NE(overlay.temperatureIcon.bitmap, alarmIcon) << "the normal icon is back";

  // Event icons off: the remaining bits go at once.
  rig.view->SetOption(OPTION_EVENT_ICONS, FALSE);
  EXPECT_EQ(rig.view->EventWord(), 0);
  EXPECT_EQ(renderer->OverlaySnapshot().eventWord, 0u);
  rig.Destroy();
}

std::vector<int> ZoomOf(const RenderOverlayState& overlay) {
  return {overlay.zoomRect[0], overlay.zoomRect[1], overlay.zoomRect[2], overlay.zoomRect[3], overlay.zoom};
}

// The camera sends its parameter sets again after a picture with events,
// a temperature alarm and power, and the operator zoomed in between: the
// renderer made for them shows what the one before showed, both what the
// view set (event bits, alarm icon, power, temperature line, zoom) and
// what every set-up gives (overlay flags, selection, camera name). The
// event timers are held so that the bits stay however slow the machine.
TEST(LiveviewWnd2Events, ARendererForRepeatedParameterSetsShowsWhatTheOneBeforeShowed) {
  FakeHttpCamera camera;
  const AccessUnit sei =
      SeiMetadataNal({SeiBlock(kSeiTagEvents, std::string("IO1:1 M0:1 T0:1 TL0:C25.500") + '\0'),
                      SeiBlock(kSeiTagPowerStatus, "Solar:  13.50V,  0.20A / Battery: 12.90V, 0.30A")});
  TwoPartStream stream;
  camera.Serve(kH264StreamPath, stream.Handler(LiveRecords(RedPictures(1), sei), LiveRecords(RedPictures(1))));
  ViewRig rig(camera.port(), 1);
  rig.view->SetOption(OPTION_EVENT_ICONS, TRUE);
  rig.view->SetSelected(1);
  rig.Play();
  const HWND view = rig.hwnd();
  constexpr int kEvents = EVENT_INPUT1 | EVENT_MOTION | EVENT_TEMPERATURE;
  ASSERT_TRUE(PumpUntil([&] { return rig.view->EventWord() == kEvents && rig.view->Renderer(); }));
  for (int bit : {EVENT_INPUT1, EVENT_MOTION, EVENT_TEMPERATURE}) KillTimer(view, TIMER_EVENT_BASE + bit);
  DragMouse(view, {10, 20}, {60, 70});
  const auto before = rig.view->Renderer();
  const RenderOverlayState shown = before->OverlaySnapshot();
  ASSERT_EQ(shown.eventWord, static_cast<uint32_t>(kEvents));
  ASSERT_NE(shown.temperatureIcon.bitmap, nullptr);
  ASSERT_EQ(shown.batteryLevel, 3);
  ASSERT_EQ(ZoomOf(shown), (std::vector<int>{10, 20, 60, 70, 1}));

  stream.go.set_value();
  ASSERT_TRUE(PumpUntil([&] { return rig.view->Renderer() != before; })) << "the parameter sets came again";
  EXPECT_TRUE(
      PumpUntil([&] { return Received(rig.cell, WM_VIEW_VIDEO_ARRIVED, reinterpret_cast<WPARAM>(view)) == 2; }));
  const RenderOverlayState now = rig.view->Renderer()->OverlaySnapshot();
  EXPECT_EQ(now.eventWord, shown.eventWord);
  EXPECT_EQ(now.temperatureIcon.bitmap, shown.temperatureIcon.bitmap) << "the alarm icon";
  EXPECT_EQ(now.batteryIcon.bitmap, shown.batteryIcon.bitmap);
  EXPECT_EQ(now.batteryLevel, shown.batteryLevel);
  EXPECT_EQ(now.charging, shown.charging);
  EXPECT_STREQ(now.textLine[1], shown.textLine[1]);
  EXPECT_EQ(ZoomOf(now), ZoomOf(shown));
  EXPECT_EQ(rig.view->ZoomState(), 1);
  EXPECT_EQ(now.overlayFlags, shown.overlayFlags);
  EXPECT_EQ(now.selected, 1);
  EXPECT_STREQ(now.textLine[0], L"Gate");
  rig.Destroy();
}

// The decode thread makes a renderer at every parameter-set record, its
// set-up reading the view's options before it installs it: an option, the
// selection and the analytics the operator changes in between reach the
// renderer installed after them.
TEST(LiveviewWnd2Events, WhatTheOperatorChangesWhileARendererIsMadeReachesIt) {
  ViewRig rig(1, 1);
  rig.Create();
  rig.view->SetOption(OPTION_FRAME_RATE, FALSE);
  rig.view->SetSelected(0);
  IvaMetadataStore otherStore;
  const auto installed = [&](bool setUpFrameRate, bool setUpSelected, bool setUpAnalytics) {
    auto renderer = std::make_shared<UMC::BLTVideoRender>();
    renderer->SetOverlayFlag(OPTION_FRAME_RATE, setUpFrameRate ? 1 : 0);
    renderer->SetSelected(setUpSelected ? 1 : 0);
    renderer->SetAnalyticsStore(setUpAnalytics ? &otherStore : nullptr);
    rig.view->RendererSlotForTesting().Replace(renderer);
    return renderer->OverlaySnapshot();
  };
  rig.view->SetOption(OPTION_FRAME_RATE, TRUE);
  rig.view->SetSelected(1);
  rig.view->ToggleIvaDisplay();
  ASSERT_EQ(rig.view->IvaDisplay(), 0);
  RenderOverlayState shown = installed(false, false, true);
  EXPECT_TRUE(shown.Flag(OPTION_FRAME_RATE));
  EXPECT_EQ(shown.selected, 1);
  EXPECT_EQ(shown.analyticsStore, nullptr) << "hidden";

  rig.view->SetOption(OPTION_FRAME_RATE, FALSE);
  rig.view->SetSelected(0);
  rig.view->ToggleIvaDisplay();
  ASSERT_EQ(rig.view->IvaDisplay(), 1);
  shown = installed(true, true, false);
  EXPECT_FALSE(shown.Flag(OPTION_FRAME_RATE));
  EXPECT_EQ(shown.selected, 0);
  EXPECT_NE(shown.analyticsStore, nullptr) << "shown";
  EXPECT_NE(shown.analyticsStore, &otherStore);
  rig.Destroy();
}

}  // namespace
