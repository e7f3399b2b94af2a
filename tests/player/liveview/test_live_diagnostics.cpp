// What an operator keeps with ORVO_LOG_LEVEL=warning: the failures and
// nothing else. Cameras that play leave no line, from start to stop; a
// camera that cannot be reached leaves its line, named after its camera
// and tile.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "player/core/camera_command_line.h"
#include "player/core/player_messages.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "player/resources/player_resources.h"
#include "rigs/live_page_rig.h"
#include "rigs/test_window.h"
#include "tests/player/liveview/liveview_wnd2_rig.h"
#include "tools/orvo-sim/sim_cameras.h"

namespace {

using namespace orvo::test;
using orvo::platform::DiagLevel;

// The lines written while it lives, at level warning.
class WarningLines {
 public:
  WarningLines() {
    orvo::platform::SetDiagnosticLevelForTesting(DiagLevel::kWarning);
    orvo::platform::SetDebugOutputSink([this](const std::wstring& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~WarningLines() {
    orvo::platform::SetDebugOutputSink(nullptr);
    orvo::platform::SetDiagnosticLevelForTesting(orvo::platform::DiagLevelFromEnvironment());
  }
  std::vector<std::wstring> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool Saw(const std::wstring& start) const {
    for (const std::wstring& line : Lines())
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }
  std::string Shown() const {
    std::string text;
    for (const std::wstring& line : Lines()) text += orvo::platform::WideToNarrow(line);
    return text;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::wstring> lines_;
};

// What the process writes to standard error while it lives, also past the
// diagnostics (libraries that print on their own).
class StandardErrorCapture {
 public:
  StandardErrorCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (file_) dup2(fileno(file_), STDERR_FILENO);
  }
  ~StandardErrorCapture() { Stop(); }
  std::string Stop() {
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    if (!file_) return text_;
    std::rewind(file_);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text_.append(buffer, n);
    std::fclose(file_);
    file_ = nullptr;
    return text_;
  }

 private:
  std::FILE* file_;
  int saved_ = -1;
  std::string text_;
};

struct ListBuilder : CameraListBuilder {
  CameraRecord** head;
  explicit ListBuilder(CameraRecord** h) : head(h) {}
  void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) override {
    AppendCameraRecord(head, NewCameraRecord(fields, relayEnabled));
  }
};

// A port of the loopback address that nothing listens on.
int ClosedPort() {
  FakeHttpCamera gone;
  return gone.port();
}

CString Text(int number) {
  CString text;
  text.Format(L"%d", number);
  return text;
}

TEST(LiveDiagnostics, CamerasThatPlayLeaveNoLineAtLevelWarning) {
  RegisterPlayerResources();
  // The simulator's own process drops FFmpeg's lines below errors (its
  // encoder's summaries); here it shares the player's.
  const int ffmpegLevel = av_log_get_level();
  av_log_set_level(AV_LOG_ERROR);
  const WarningLines lines;
  StandardErrorCapture standardError;
  {
    // The live page with cameras from the command line: H.264 over HTTP,
    // through the relay server, and over RTSP after the HTTP stream's 404.
    SimCameras page(
        {.mjpegCameras = 0, .h264Cameras = 1, .relayCameras = 1, .rtspCameras = 1, .width = 64, .height = 48});
    SimCameras mjpeg(
        {.mjpegCameras = 1, .h264Cameras = 0, .relayCameras = 0, .rtspCameras = 0, .width = 64, .height = 48});
    LivePageRig rig;
    ListBuilder builder(&rig.head);
    CString language;
    Json::StreamWriterBuilder writer;
    ASSERT_EQ(
        ParsePlayerCommandLine(CString(Json::writeString(writer, page.CommandLine()).c_str()), &builder, &language), 1);
    rig.Open();
    rig.page->StartAllCameras();
    ASSERT_EQ(CountCameraRecords(&rig.head), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(PumpUntil(
          [&] {
            auto* view = dynamic_cast<CLiveviewWnd2*>(rig.cell(i).View());
            return view && view->PicturesShown() >= 5;
          },
          std::chrono::seconds(60)))
          << "tile " << i;
    }

    // A Motion-JPEG camera in a view of its own.
    TestWindow cell;
    cell.MoveWindow(0, 0, 64, 48);
    cell.ShowWindow(SW_SHOW);
    auto view = std::make_unique<CLiveviewWnd>();
    view->SetConnection(L"127.0.0.1", Text(mjpeg.HttpCamera(0).port()), L"0", 1, 0x0D, CameraRecord{}, L"http", L"", 0);
    view->SetCameraName(L"Yard");
    view->Create(L"LiveviewWnd", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 64, 48}, &cell, 106);
    view->Play();
    EXPECT_TRUE(PumpUntil([&] { return cell.Count(WM_VIEW_VIDEO_ARRIVED) >= 5; }));
    view->DestroyWindow();
    rig.page->SendMessage(WM_STOP_ALL_TILES);
  }
  EXPECT_TRUE(lines.Lines().empty()) << lines.Shown();
  const std::string written = standardError.Stop();
  av_log_set_level(ffmpegLevel);
  EXPECT_EQ(written, "") << "nothing past the diagnostics either";
}

TEST(LiveDiagnostics, ACameraThatCannotBeReachedLeavesItsLineAtLevelWarning) {
  RegisterPlayerResources();
  {
    const WarningLines lines;
    TestWindow cell;
    CLiveviewWnd view;
    view.SetConnection(L"127.0.0.1", Text(ClosedPort()), L"0", 1, 0x0D, CameraRecord{}, L"http", L"", 0);
    view.SetCameraName(L"Yard");
    view.SetTileIndex(2);
    view.Create(L"LiveviewWnd", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 64, 48}, &cell, 106);
    view.Play();
    EXPECT_TRUE(PumpUntil([&] { return lines.Saw(L"[Yard tile 3] Live view: cannot open the Motion-JPEG stream"); }))
        << lines.Shown();
    view.DestroyWindow();
  }
  {
    const WarningLines lines;
    ViewRig rig(ClosedPort(), ClosedPort());
    rig.view->SetTileIndex(2);
    rig.Play();
    EXPECT_TRUE(PumpUntil([&] { return lines.Saw(L"[Gate tile 3] H.264 view: the camera is not reached"); }))
        << lines.Shown();
    rig.Destroy();
  }
}

}  // namespace
