#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "peers/fake_relay_server.h"
#include "peers/wait_bound.h"
#include "player/core/parsers/relay_message.h"
#include "player/playback/views/playback_wnd2.h"
#include "player/video/base_video_render.h"
#include "player/video/blt_video_render.h"
#include "tests/player/playback/playback_view_rig.h"

namespace {

using namespace orvo::test;

const SyntheticRecording& VideoRecording() {
  static const SyntheticRecording recording({.video = true, .stretches = {{kPlaybackStart, kPlaybackStart + 2, false},
                                                                          {kPlaybackStart + 58, kPlaybackStart + 61, false}}});
  return recording;
}

// Play shows every frame of the stretch in order, each drawn in its
// second's colour, with the frame's analytics in the store; the request
// asks by time and ends normally.
TEST(PlaybackWnd2, PlayRendersTheFramesInOrderWithTheirAnalytics) {
  PlaybackViewRig rig(VideoRecording());
  CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>();
  view.SetSpeed(8.0);
  ASSERT_EQ(view.Play(PlaybackViewRig::At(kPlaybackStart), 0, 0), 1);
  ASSERT_TRUE(rig.WaitForEnds(1));
  EXPECT_EQ(rig.ends[0], (std::pair<int, int>{PLAYBACK_MODE_PLAY, PLAYBACK_END_NORMAL}));
  ASSERT_GE(rig.shown.size(), 10u);  // five frames a second
  for (std::size_t i = 0; i < rig.shown.size(); ++i) {
    if (i < 10) {
      EXPECT_EQ(rig.shown[i].time, kPlaybackStart + static_cast<int32_t>(i / 5));
    }
    if (i > 0) {
      EXPECT_GE(rig.shown[i].time, rig.shown[i - 1].time);
    }
    EXPECT_EQ(rig.shown[i].colour, rig.shown[i].time % 4);
  }
  const auto requests = rig.camera.Requests();
  ASSERT_FALSE(requests.empty());
  CString expected;
  expected.Format(L"/user/nph-2dbcmd.cgi?cmd=get_images&time=%d&type=1", kPlaybackStart);
  EXPECT_EQ(CString(requests.back().target.c_str()), expected);
  IvaMetadataStore& store = const_cast<PlaybackShared&>(*view.Shared()).analytics;
  orvo::platform::RecursiveMutexLock lock(store.lock);
  ASSERT_NE(store.objects, nullptr);
  EXPECT_EQ(store.objects->id, 7);
  EXPECT_EQ(store.in, 11);
  EXPECT_EQ(store.lineCrossEndY, 400);
  EXPECT_FALSE(view.Renderer() == nullptr);
}

// The decode thread makes a renderer at every new stream, its set-up
// reading the frame-rate option before it installs it: the operator's
// toggle reaches a renderer whose set-up read the option before the
// toggle, and a new camera's options take the toggle's place.
TEST(PlaybackWnd2, TheFrameRateOptionReachesTheRenderersMadeAfterIt) {
  PlaybackViewRig rig(VideoRecording());
  CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>(0x15);
  const auto installedShows = [&](int setUpRead) {
    auto renderer = std::make_shared<UMC::BLTVideoRender>();
    renderer->SetOverlayFlag(PLAYBACK_OPTION_FRAME_RATE, setUpRead);
    view.Shared()->renderer.Replace(renderer);
    return renderer->GetOverlayFlag(PLAYBACK_OPTION_FRAME_RATE);
  };
  view.SetOverlayOption(PLAYBACK_OPTION_FRAME_RATE, 1);
  EXPECT_EQ(installedShows(0), 1) << "the operator's toggle";
  view.SetCamera(L"127.0.0.1:1", L"nph-2dbcmd.cgi", 1, 0x15, CameraRecord{}, 1);
  EXPECT_EQ(installedShows(1), 0) << "the new camera's options";
  EXPECT_FALSE(view.IsOption(PLAYBACK_OPTION_FRAME_RATE));
}

// One picture, steps forward and back; a step forward from 12:00:59 goes
// on to 12:01:00.
TEST(PlaybackWnd2, StepsShowOnePictureEachAndCrossTheMinute) {
  PlaybackViewRig rig(VideoRecording());
  CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>();
  view.PlayFromTime(PlaybackViewRig::At(kPlaybackStart + 58));
  ASSERT_TRUE(rig.WaitForEnds(1));
  const auto stepForward = [&](std::size_t ends) {
    ASSERT_EQ(view.StepForward(PlaybackViewRig::At(view.GetCurrentFrameTime())), 1);
    ASSERT_TRUE(rig.WaitForEnds(ends));
  };
  stepForward(2);
  stepForward(3);
  ASSERT_EQ(view.StepBackward(PlaybackViewRig::At(view.GetCurrentFrameTime())), 1);
  ASSERT_TRUE(rig.WaitForEnds(4));
  EXPECT_EQ(rig.ShownTimes(), std::vector<int32_t>({kPlaybackStart + 50 + 8, kPlaybackStart + 59, kPlaybackStart + 60,
                                                    kPlaybackStart + 59}));
  EXPECT_EQ(rig.shown[2].colour, (kPlaybackStart + 60) % 4);
  EXPECT_EQ(rig.shown[3].colour, (kPlaybackStart + 59) % 4);
  for (const auto& end : rig.ends) EXPECT_EQ(end.second, PLAYBACK_END_NORMAL);
}

// The step back by block asks the recorder for the block before the shown
// one, as a one-picture step back, and shows its picture.
TEST(PlaybackWnd2, StepBackwardByBlockShowsTheBlockBeforeTheShownOne) {
  PlaybackViewRig rig(VideoRecording());
  CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>();
  view.PlayFromTime(PlaybackViewRig::At(kPlaybackStart + 60));
  ASSERT_TRUE(rig.WaitForEnds(1));
  ASSERT_EQ(view.StepBackwardByBlock(), 1);
  ASSERT_TRUE(rig.WaitForEnds(2));
  const auto requests = rig.camera.Requests();
  CString expected;
  expected.Format(L"/admin/nph-2dbcmd.cgi?cmd=get_a_image&blocknum=%u&datasize=0&type=1",
                  VideoRecording().BlockNumberAt(kPlaybackStart + 59));
  EXPECT_EQ(CString(requests.back().target.c_str()), expected);
  EXPECT_EQ(rig.ends[1], (std::pair<int, int>{PLAYBACK_MODE_STEP_BACKWARD, PLAYBACK_END_NORMAL}));
  ASSERT_EQ(rig.shown.size(), 2u);
  EXPECT_EQ(rig.shown[1].time, kPlaybackStart + 59);
  EXPECT_EQ(rig.shown[1].colour, (kPlaybackStart + 59) % 4);
}

// Showing the next queued frame adds no second: with only the shown frame
// in the step list it shows the same second again (a step forward would
// show the next), and with an empty list it asks the recorder's admin
// address for the block after the shown one.
TEST(PlaybackWnd2, ShowNextQueuedFrameStepsWithoutAddingASecond) {
  PlaybackViewRig rig(VideoRecording());
  CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>();
  view.PlayFromTime(PlaybackViewRig::At(kPlaybackStart + 58));
  ASSERT_TRUE(rig.WaitForEnds(1));
  ASSERT_EQ(view.ShowNextQueuedFrame(PlaybackViewRig::At(kPlaybackStart + 58)), 1);
  ASSERT_TRUE(rig.WaitForEnds(2));
  EXPECT_EQ(rig.ShownTimes(), std::vector<int32_t>({kPlaybackStart + 58, kPlaybackStart + 58}));

  {
    std::lock_guard lock(view.Shared()->mutex);
    view.Shared()->frameList.clear();
  }
  const BlockHeader last = view.LastHeader();
  ASSERT_EQ(view.ShowNextQueuedFrame(PlaybackViewRig::At(kPlaybackStart + 58)), 1);
  ASSERT_TRUE(rig.WaitForEnds(3));
  CString expected;
  expected.Format(L"/admin/nph-2dbcmd.cgi?cmd=get_a_image&blocknum=%u&datasize=%u&type=1", last.blockNumber,
                  last.length);
  EXPECT_EQ(CString(rig.camera.Requests().back().target.c_str()), expected);
  for (std::size_t i = 1; i < rig.ends.size(); ++i)
    EXPECT_EQ(rig.ends[i], (std::pair<int, int>{PLAYBACK_MODE_STEP_FORWARD, PLAYBACK_END_NORMAL}));
}

// A paint of the window while the request thread draws a picture (held in
// its drawing, with the renderer's drawing lock, as the paint begins): the
// paint waits for that picture without holding the window's surface, which
// the drawing needs, so the picture reaches the window and both go on.
TEST(PlaybackWnd2, PaintWhileAPictureIsDrawnWaitsForItWithoutHoldingTheWindow) {
  std::promise<void> drawing, painting;
  std::shared_future<void> painted = painting.get_future().share();
  std::atomic<bool> held{false};
  struct DrawHold {
    ~DrawHold() { UMC::SetDrawFaultForTesting(nullptr); }
  } hold;  // let go after the rig's threads have ended
  PlaybackViewRig rig(VideoRecording());
  CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>();
  view.PlayFromTime(PlaybackViewRig::At(kPlaybackStart + 58));
  ASSERT_TRUE(rig.WaitForEnds(1));
  UMC::SetDrawFaultForTesting([&] {
    if (held.exchange(true)) return false;
    drawing.set_value();
    painted.wait_for(kConditionWait);
    return false;
  });
  ASSERT_EQ(view.StepForward(PlaybackViewRig::At(view.GetCurrentFrameTime())), 1);
  std::future<void> drawn = drawing.get_future();
  ASSERT_TRUE(PumpUntil([&] { return drawn.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  painting.set_value();
  view.Invalidate(FALSE);
  view.UpdateWindow();
  ASSERT_TRUE(rig.WaitForEnds(2));
  EXPECT_EQ(rig.ends[1], (std::pair<int, int>{PLAYBACK_MODE_STEP_FORWARD, PLAYBACK_END_NORMAL}));
  ASSERT_EQ(rig.shown.size(), 2u);
  EXPECT_EQ(rig.shown[1].time, kPlaybackStart + 59);
  EXPECT_EQ(rig.shown[1].colour, (kPlaybackStart + 59) % 4);
}

// The first frame (a key frame) of each recorded second, as a step keeps it.
QueuedFrame FirstFrameOf(int32_t second) {
  const std::string block = VideoRecording().Block(second);
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  QueuedFrame frame{ReadFrameHeader(bytes + BLOCK_HEADER_SIZE), {}};
  const uint8_t* data = bytes + BLOCK_HEADER_SIZE + FRAME_HEADER_SIZE;
  frame.data.assign(data, data + frame.header.length);
  return frame;
}

// A step forward over a step list of several frames decodes them back to
// back, one more each step, and shows only the last decoded picture, told
// to the page once; a frame too long for the decoder's input ends the step
// with nothing shown.
TEST(PlaybackWnd2, StepForwardDecodesTheQueuedFramesBackToBack) {
  PlaybackViewRig rig(VideoRecording());
  CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>();
  const auto queue = [&](std::vector<QueuedFrame> frames) {
    std::lock_guard lock(view.Shared()->mutex);
    view.Shared()->frameList = std::move(frames);
  };
  queue({FirstFrameOf(kPlaybackStart + 58), FirstFrameOf(kPlaybackStart + 59), FirstFrameOf(kPlaybackStart + 60)});
  const std::size_t requestsBefore = rig.camera.Requests().size();
  ASSERT_EQ(view.StepForward(PlaybackViewRig::At(kPlaybackStart + 58)), 1);
  ASSERT_TRUE(rig.WaitForEnds(1));
  ASSERT_EQ(view.StepForward(PlaybackViewRig::At(kPlaybackStart + 59)), 1);
  ASSERT_TRUE(rig.WaitForEnds(2));
  EXPECT_EQ(rig.camera.Requests().size(), requestsBefore);  // decoded from the list, nothing asked
  EXPECT_EQ(rig.ShownTimes(), std::vector<int32_t>({kPlaybackStart + 59, kPlaybackStart + 60}));
  EXPECT_EQ(rig.shown[0].colour, (kPlaybackStart + 59) % 4);
  EXPECT_EQ(rig.shown[1].colour, (kPlaybackStart + 60) % 4);
  for (const auto& end : rig.ends) EXPECT_EQ(end, (std::pair<int, int>{PLAYBACK_MODE_STEP_FORWARD, PLAYBACK_END_NORMAL}));

  QueuedFrame tooLong = FirstFrameOf(kPlaybackStart + 58);
  tooLong.header.length = 0x40001;
  tooLong.data.resize(tooLong.header.length);
  queue({tooLong, tooLong});
  view.Shared()->stepCount = 1;
  ASSERT_EQ(view.StepForward(PlaybackViewRig::At(kPlaybackStart + 58)), 1);
  ASSERT_TRUE(rig.WaitForEnds(3));
  EXPECT_EQ(rig.shown.size(), 2u);
}

// A refusing recorder or a bad frame leaves the view stopped with the
// request's status told to the page.
TEST(PlaybackWnd2, RefusedOrBrokenRequestsEndWithTheirStatus) {
  struct Case {
    RecorderFault fault;
    int status;
    std::size_t shown;
  } cases[] = {
      {RecorderFault::NotFound, 404, 0},
      {RecorderFault::Close, 0, 0},
      {RecorderFault::FrameTooLong, PLAYBACK_END_NORMAL, 0},
      {RecorderFault::BadMarker, PLAYBACK_END_NORMAL, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    PlaybackViewRig rig(VideoRecording());
    rig.recorder.SetFault(RecorderRequest::Images, c.fault);
    CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>();
    view.SetSpeed(8.0);
    ASSERT_EQ(view.Play(PlaybackViewRig::At(kPlaybackStart), 0, 0), 1);
    ASSERT_TRUE(rig.WaitForEnds(1));
    EXPECT_EQ(rig.ends[0].second, c.status);
    EXPECT_EQ(rig.shown.size(), c.shown);
    EXPECT_FALSE(view.IsPlaying());
  }
}

// Through the relay server: the request carries the camera and the time,
// every received piece is acknowledged, and stopping sends the stop.
TEST(PlaybackWnd2, RelayPlaybackAcknowledgesEachPieceAndStops) {
  PlaybackViewRig rig(VideoRecording());
  FakeRelayServer relay;
  rig.recorder.ServeOn(relay);
  CameraRecord camera;
  camera.UseStreamingServer = L"true";
  camera.RelayEnabled = L"true";
  camera.StreamingServerIP = L"127.0.0.1";
  camera.StreamingServerPort.Format(L"%u", relay.port());
  camera.MacAddress = L"00:11:22:33:44:55";
  CPlaybackWnd2& view = rig.Install<CPlaybackWnd2>(0x15, 1, camera);
  view.SetSpeed(8.0);
  ASSERT_EQ(view.Play(PlaybackViewRig::At(kPlaybackStart), 0, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return rig.shown.size() >= 6; }));
  view.Stop();
  ASSERT_TRUE(rig.WaitForEnds(1));
  ASSERT_TRUE(relay.WaitForClientCloses(1));
  int acks = 0, stops = 0;
  std::vector<RelayMessageSeen> messages = relay.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].command, RELAY_CMD_GET_IMAGES);
  EXPECT_NE(messages[0].body.find("\"DATETIME\" : 1709640000"), std::string::npos);
  EXPECT_NE(messages[0].body.find("00:11:22:33:44:55"), std::string::npos);
  for (const RelayMessageSeen& m : messages) {
    acks += m.command == RELAY_CMD_ACK;
    stops += m.command == RELAY_CMD_STOP_IMAGES;
  }
  EXPECT_GE(acks, 2);  // six pictures span two one-second blocks
  EXPECT_EQ(stops, 1);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(rig.shown[i].time, kPlaybackStart + static_cast<int32_t>(i / 5));
}

}  // namespace
