#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "player/playback/views/playback_wnd.h"
#include "player/video/jpeg_to_bgr.h"
#include "tests/platform/ui/gdi/gdi_fixture.h"
#include "tests/player/playback/playback_view_rig.h"

namespace {

using namespace orvo::test;

const SyntheticRecording& JpegRecording() {
  static const SyntheticRecording recording(
      {.video = false, .stretches = {{kPlaybackStart, kPlaybackStart + 4, false}}, .width = 320, .height = 240});
  return recording;
}

// Play shows every picture of the stretch in order, each painted in its
// second's colour, ends the request normally and tells the page so.
TEST(PlaybackWnd, PlayShowsThePicturesInOrderAndEnds) {
  PlaybackViewRig rig(JpegRecording());
  CPlaybackWnd& view = rig.Install<CPlaybackWnd>();
  view.SetSpeed(8.0);
  ASSERT_EQ(view.Play(PlaybackViewRig::At(kPlaybackStart), 0, 1), 1);
  ASSERT_TRUE(rig.WaitForEnds(1));
  EXPECT_EQ(rig.ends[0], (std::pair<int, int>{PLAYBACK_MODE_PLAY, PLAYBACK_END_NORMAL}));
  ASSERT_EQ(rig.shown.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rig.shown[i].time, kPlaybackStart + i);
    EXPECT_EQ(rig.shown[i].colour, (kPlaybackStart + i) % 4);
  }
  EXPECT_EQ(rig.busyStarts, 1);
  EXPECT_FALSE(view.IsPlaying());
  EXPECT_EQ(view.TimeText(), L"2024-03-05 12:00:03.00");
  // The view repaints each picture by itself.
  rig.paintEachPicture = false;
  view.PlayFromTime(PlaybackViewRig::At(kPlaybackStart + 10));  // no recording after 12:00:03: the last slot
  ASSERT_TRUE(rig.WaitForEnds(2));
  EXPECT_TRUE(PumpUntil([&] { return rig.ShownColour() == kPlaybackStart % 4; }));
}

// A window thread held up for seconds still gets every picture with its own
// time: the request waits until the view has taken each one.
TEST(PlaybackWnd, ASlowWindowThreadStillGetsEveryPictureWithItsTime) {
  PlaybackViewRig rig(JpegRecording());
  CPlaybackWnd& view = rig.Install<CPlaybackWnd>();
  view.SetSpeed(8.0);
  const auto notice = rig.host.onMessage;
  rig.host.onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    // The first notice finds the window thread busy with something long.
    if (message == WM_PLAYBACK_FRAME_SHOWN && rig.shown.empty()) std::this_thread::sleep_for(std::chrono::seconds(3));
    return notice(message, wParam, lParam);
  };
  ASSERT_EQ(view.Play(PlaybackViewRig::At(kPlaybackStart), 0, 1), 1);
  ASSERT_TRUE(rig.WaitForEnds(1));
  EXPECT_EQ(rig.ShownTimes(),
            std::vector<int32_t>({kPlaybackStart, kPlaybackStart + 1, kPlaybackStart + 2, kPlaybackStart + 3}));
}

// One-picture requests and steps: each shows one picture and ends; a step
// asks for the block after (or before) the shown one, also from a recorder
// whose blocks are not numbered one after another.
TEST(PlaybackWnd, StepsShowTheNeighbouringPictures) {
  const SyntheticRecording spaced({.video = false,
                                   .stretches = {{kPlaybackStart, kPlaybackStart + 4, false}},
                                   .width = 320,
                                   .height = 240,
                                   .blockStep = 3});
  for (const SyntheticRecording* recording : {&JpegRecording(), &spaced}) {
    SCOPED_TRACE(recording == &spaced ? "block numbers 3 apart" : "block numbers 1 apart");
    PlaybackViewRig rig(*recording);
    CPlaybackWnd& view = rig.Install<CPlaybackWnd>();
    const SYSTEMTIME at = PlaybackViewRig::At(kPlaybackStart + 1);
    EXPECT_EQ(view.StepForward(at), 0);  // nothing shown yet
    view.PlayFromTime(at);
    ASSERT_TRUE(rig.WaitForEnds(1));
    ASSERT_EQ(rig.ShownTimes(), std::vector<int32_t>({kPlaybackStart}));  // the slot's first picture
    ASSERT_EQ(view.StepForward(at), 1);
    ASSERT_TRUE(rig.WaitForEnds(2));
    ASSERT_EQ(view.StepForward(at), 1);
    ASSERT_TRUE(rig.WaitForEnds(3));
    ASSERT_EQ(view.StepBackward(at), 1);
    ASSERT_TRUE(rig.WaitForEnds(4));
    EXPECT_EQ(rig.ShownTimes(),
              std::vector<int32_t>({kPlaybackStart, kPlaybackStart + 1, kPlaybackStart + 2, kPlaybackStart + 1}));
    EXPECT_EQ(rig.shown.back().colour, (kPlaybackStart + 1) % 4);
    for (const auto& end : rig.ends) EXPECT_EQ(end.second, PLAYBACK_END_NORMAL);
  }
}

// A recorder that refuses or breaks the stream leaves the view stopped and
// the page told, with the refusal's status.
TEST(PlaybackWnd, RefusedOrBrokenRequestsEndWithTheirStatus) {
  struct Case {
    RecorderFault fault;
    int status;
    std::size_t shown;
  } cases[] = {
      {RecorderFault::NotFound, 404, 0},
      {RecorderFault::Unauthorized, 401, 0},
      {RecorderFault::Close, 0, 0},
      {RecorderFault::BadMarker, PLAYBACK_END_NORMAL, 1},
      {RecorderFault::FrameTooLong, PLAYBACK_END_NORMAL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    PlaybackViewRig rig(JpegRecording());
    rig.recorder.SetFault(RecorderRequest::Images, c.fault);
    CPlaybackWnd& view = rig.Install<CPlaybackWnd>();
    view.SetSpeed(8.0);
    ASSERT_EQ(view.Play(PlaybackViewRig::At(kPlaybackStart), 0, 1), 1);
    ASSERT_TRUE(rig.WaitForEnds(1));
    EXPECT_EQ(rig.ends[0].second, c.status);
    EXPECT_EQ(rig.shown.size(), c.shown);
    EXPECT_FALSE(view.IsPlaying());
  }
}

// The view with its overlay drawing within reach of a test.
class OverlayOpenView : public CPlaybackWnd {
 public:
  using CPlaybackWnd::CPlaybackWnd;
  using CPlaybackWnd::DrawOverlay;
};

// The window shows what the view's drawing always gave: the decoded picture
// converted to a bitmap of its size, the overlay drawn over it there, and
// the whole stretched over the window by nearest pixels; also for a second
// picture drawn into the bitmap kept from the first.
TEST(PlaybackWnd, ShowsThePictureAndOverlayStretchedAsTheyWereDrawn) {
  static const SyntheticRecording recording(
      {.video = false, .stretches = {{kPlaybackStart, kPlaybackStart + 2, false}}, .width = 400, .height = 300});
  PlaybackViewRig rig(recording);
  auto& view = rig.Install<OverlayOpenView>();
  for (int32_t second : {kPlaybackStart, kPlaybackStart + 1}) {
    SCOPED_TRACE(second);
    rig.shown.clear();
    rig.ends.clear();
    // The slot's first picture, then a step to the next one.
    if (second == kPlaybackStart)
      view.PlayFromTime(PlaybackViewRig::At(second));
    else
      ASSERT_EQ(view.StepForward(PlaybackViewRig::At(second)), 1);
    ASSERT_TRUE(rig.WaitForEnds(1));
    ASSERT_EQ(rig.ShownTimes(), std::vector<int32_t>({second}));

    // The picture drawn the earlier way: decoded, converted by Qt, copied
    // into a new bitmap, the overlay, then the stretch by the mixing path.
    const std::string jpeg = recording.Block(second).substr(kBlockHeaderBytes);
    const int stride = (400 * 3 + 3) & ~3;
    std::vector<uint8_t> rows(static_cast<std::size_t>(stride) * 300);
    int width = 0, height = 0;
    ASSERT_EQ(DecodeJpegToBgr(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int>(jpeg.size()), rows.data(),
                              rows.size(), &width, &height),
              1);
    MemoryCanvas picture(width, height);
    HBITMAP converted = CreateBitmapFromImage(QImage(rows.data(), width, height, stride, QImage::Format_BGR888));
    CDC source;
    source.CreateCompatibleDC(&picture.dc);
    HBITMAP old = source.SelectObject(converted);
    picture.dc.BitBlt(0, 0, width, height, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
    DeleteObject(converted);
    view.DrawOverlay(&picture.dc, width, height, view.TimeText());
    MemoryCanvas expected(kViewWidth, kViewHeight);
    expected.dc.SetStretchBltMode(COLORONCOLOR);
    expected.dc.StretchBlt(0, 0, kViewWidth, kViewHeight, &picture.dc, 0, 0, width, height, SRCPAINT);

    view.UpdateWindow();
    auto surface = orvo::ui::SurfaceOf(view.GetSafeHwnd());
    std::lock_guard lock(surface->lock());
    const QImage& shown = surface->image();
    int differing = 0;
    for (int y = 0; y < kViewHeight; ++y)
      for (int x = 0; x < kViewWidth; ++x) {
        const QRgb a = shown.pixel(x, y);
        const COLORREF b = expected.dc.GetPixel(x, y);
        const int difference = std::max(
            {std::abs(qRed(a) - GetRValue(b)), std::abs(qGreen(a) - GetGValue(b)), std::abs(qBlue(a) - GetBValue(b))});
        differing += difference > 2 ? 1 : 0;
      }
    EXPECT_EQ(differing, 0);
    // The overlay's time text is there to compare: white over the picture.
    EXPECT_GT(expected.Count(RGB(255, 255, 255), 0, 0, kViewWidth, 20), 20);
  }
}

// An hour without recording starts nothing.
TEST(PlaybackWnd, PlayInAnEmptyHourStartsNothing) {
  PlaybackViewRig rig(JpegRecording());
  CPlaybackWnd& view = rig.Install<CPlaybackWnd>();
  EXPECT_EQ(view.Play(PlaybackViewRig::At(kPlaybackStart + 3600), 0, 1), 0);
  EXPECT_EQ(rig.busyStarts, 0);
}

}  // namespace
