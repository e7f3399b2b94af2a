// A playback view installed in a real host window over the recorder fake:
// the host keeps the day index of the recording, counts busy animations,
// and on every shown picture notes the picture's time and the colour the
// view shows; it counts the requests' ends with their statuses.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "peers/fake_http_camera.h"
#include "peers/fake_recorder.h"
#include "peers/synthetic_recording.h"
#include "platform/ui/window/surface.h"
#include "player/core/player_messages.h"
#include "player/playback/parsers/day_index.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/views/playback_view_host.h"
#include "player/playback/views/playback_wnd.h"
#include "player/resources/player_resources.h"
#include "rigs/test_window.h"

namespace orvo::test {

constexpr int32_t kPlaybackStart = 1709640000;  // 2024-03-05 12:00:00 UTC
constexpr int kViewWidth = 320;
constexpr int kViewHeight = 240;

// Which of the recording's colours a pixel is (-1: none).
inline int RecordingColourOf(QRgb pixel) {
  for (int i = 0; i < 4; ++i) {
    const uint8_t* c = kRecordingColours[i];
    if (std::abs(qRed(pixel) - c[0]) <= 24 && std::abs(qGreen(pixel) - c[1]) <= 24 &&
        std::abs(qBlue(pixel) - c[2]) <= 24)
      return i;
  }
  return -1;
}

struct ShownPicture {
  int32_t time;
  int colour;
};

class PlaybackViewRig : public PlaybackViewHost {
 public:
  explicit PlaybackViewRig(const SyntheticRecording& recording, RecorderOptions options = {})
      : recorder(recording, options) {
    RegisterPlayerResources();
    recorder.ServeOn(camera);
    ClearSearchBlock(block);
    const std::string day = recording.DayRecord(SyntheticRecording::DayStartOf(kPlaybackStart), true);
    EXPECT_TRUE(ReadDayRecord(block, reinterpret_cast<const BYTE*>(day.data()), day.size(), true));
    host.MoveWindow(0, 0, kViewWidth, kViewHeight);
    EXPECT_TRUE(host.ShowAndWaitExposed());
    host.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_PLAYBACK_FRAME_SHOWN) {
        if (paintEachPicture) view->UpdateWindow();
        shown.push_back({view->GetCurrentFrameTime(), ShownColour()});
      } else if (message == WM_PLAYBACK_REQUEST_ENDED) {
        ends.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
      }
      return 0;
    };
  }
  ~PlaybackViewRig() override { view.reset(); }

  HWND HostWindow() override { return host.GetSafeHwnd(); }
  const DayIndex& DayTable() override { return block.Table; }
  void StartBusyAnimation() override { ++busyStarts; }

  template <class View>
  View& Install(UINT options = 0x15, int useKind = 1, CameraRecord camera = {}) {
    auto made = std::make_unique<View>(&host);
    View& result = *made;
    CString address;
    address.Format(L"127.0.0.1:%u", this->camera.port());
    made->SetHost(this);
    made->SetCamera(address, L"nph-2dbcmd.cgi", 1, options, camera, useKind);
    made->SetCredentials(L"admin", L"pw");
    made->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, kViewWidth, kViewHeight}, &host, PLAYBACK_VIEW_ID);
    view = std::move(made);
    return result;
  }

  // Runs the UI loop until `count` requests have ended.
  bool WaitForEnds(std::size_t count) {
    return PumpUntil([&] { return ends.size() >= count; });
  }
  int ShownColour() const {
    auto surface = ui::SurfaceOf(view->GetSafeHwnd());
    std::lock_guard lock(surface->lock());
    return RecordingColourOf(surface->image().pixel(kViewWidth / 2, kViewHeight / 2));
  }
  std::vector<int32_t> ShownTimes() const {
    std::vector<int32_t> times;
    for (const ShownPicture& p : shown) times.push_back(p.time);
    return times;
  }
  static SYSTEMTIME At(int32_t seconds) { return UtcSystemTime(seconds); }

  FakeRecorder recorder;
  FakeHttpCamera camera;
  TestWindow host;
  PlaybackSearchBlock block;
  std::unique_ptr<CPlaybackWnd> view;
  int busyStarts = 0;
  // Paint the view at each picture's notice, so each shown colour is
  // sampled; false leaves painting to the view's own invalidation.
  bool paintEachPicture = true;
  std::vector<ShownPicture> shown;
  std::vector<std::pair<int, int>> ends;  // mode, status
};

}  // namespace orvo::test
