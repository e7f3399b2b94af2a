// The playback views' cost: a recorder fake (in a child process, so its
// sending costs the measured process nothing) serves a recording of
// textured 1280 x 720 H.264 at 25 pictures a second (and one of JPEG
// pictures, one a second); the playback views play it at 1x and 8x,
// headless, in a 960 x 540 window, while the UI thread waits in Qt's event
// loop as the player's does. For each it prints the process's CPU time per
// shown picture (and the UI thread's part of it) against bare decoding of
// the same pictures in the same run (libavcodec with the kit's codec
// settings; the JPEG decoder the JPEG view uses), and the pictures shown
// per second.
//
//   playback [--seconds S (measured per case, default 15)] [--view h264|jpeg]
//            [--speed X]   (one view or speed alone: for a profiler)
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_kit.h"
#include "bench/peer_process.h"
#include "bench/ui_loop.h"
#include "peers/fake_http_camera.h"
#include "peers/fake_recorder.h"
#include "peers/synthetic_recording.h"
#include "platform/ui/window/message_loop.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/playback/parsers/day_index.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/views/playback_view_host.h"
#include "player/playback/views/playback_wnd2.h"
#include "player/resources/player_resources.h"
#include "player/video/jpeg_to_bgr.h"
#include "rigs/test_window.h"

namespace {

using orvo::bench::AccessUnit;
using orvo::test::SyntheticRecording;

constexpr int32_t kStart = 1709640000;  // 2024-03-05 12:00:00 UTC
constexpr int32_t kRecordedSeconds = 600;
constexpr int kWidth = 1280, kHeight = 720, kFps = 25;
constexpr int kViewWidth = 960, kViewHeight = 540;
constexpr double kWarmUpSeconds = 2;
// Recorded seconds one request brings (set from the measured time before
// the recorder's process starts).
std::size_t g_blocksPerRequest = 600;

// Moving texture without per-pixel noise: its key frames stay below the
// largest frame a recorder's block may carry (768 KB).
void SmoothScene(AVFrame* frame, int index) {
  for (int y = 0; y < frame->height; ++y) {
    uint8_t* row = frame->data[0] + y * frame->linesize[0];
    const double wave = 48 * std::cos((y - index * 3) * 0.03);
    for (int x = 0; x < frame->width; ++x)
      row[x] = static_cast<uint8_t>(110 + 64 * std::sin((x + index * 6) * 0.02) + wave + ((x / 8 + y / 8) % 2) * 12);
  }
  for (int p = 1; p < 3; ++p)
    for (int y = 0; y < frame->height / 2; ++y)
      for (int x = 0; x < frame->width / 2; ++x)
        frame->data[p][y * frame->linesize[p] + x] = static_cast<uint8_t>(128 + ((x + y + index * 2 + p * 50) % 64) - 32);
}

std::unique_ptr<SyntheticRecording> MakeRecording(bool video) {
  orvo::test::RecordingOptions options;
  options.video = video;
  options.stretches = {{kStart, kStart + kRecordedSeconds, false}};
  options.width = kWidth;
  options.height = kHeight;
  options.framesPerBlock = kFps;
  if (video) options.texture = SmoothScene;
  return std::make_unique<SyntheticRecording>(options);
}

// The recorder's child process: serves both recordings until `control`
// closes; writes the two ports to `events`.
int ServeRecorders(int events, int control) {
  const auto video = MakeRecording(true), jpeg = MakeRecording(false);
  // A request gets the blocks it will play and no more: the fake makes a
  // request's whole answer before sending it.
  orvo::test::RecorderOptions videoOptions;
  videoOptions.maxBlocks = g_blocksPerRequest;
  orvo::test::FakeRecorder videoRecorder(*video, videoOptions);
  orvo::test::RecorderOptions jpegOptions;
  jpegOptions.recordCfg = "r_mode_r=normal&r_vs_r=jpeg0&r_fr_s=1\n";
  orvo::test::FakeRecorder jpegRecorder(*jpeg, jpegOptions);
  {
    orvo::test::FakeHttpCamera videoCamera, jpegCamera;
    videoRecorder.ServeOn(videoCamera);
    jpegRecorder.ServeOn(jpegCamera);
    const std::string ports = std::to_string(videoCamera.port()) + " " + std::to_string(jpegCamera.port()) + "\n";
    if (::write(events, ports.data(), ports.size()) < 0) return 1;
    char byte;
    while (::read(control, &byte, 1) > 0) {
    }
  }
  return 0;
}

// The units of the recording's seconds [from, to), in order.
std::vector<std::string> Pictures(const SyntheticRecording& recording, int32_t from, int32_t to) {
  std::vector<std::string> pictures;
  for (int32_t t = from; t < to; ++t) {
    const std::string block = recording.Block(t);
    std::size_t at = orvo::test::kBlockHeaderBytes;
    if (!recording.video()) {
      pictures.push_back(block.substr(at));
      continue;
    }
    while (at + orvo::test::kFrameHeaderBytes <= block.size()) {
      const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<uint8_t>(block[at + i])); };
      const std::size_t length = byte(0) | byte(1) << 8 | byte(2) << 16;
      at += orvo::test::kFrameHeaderBytes;
      pictures.push_back(block.substr(at, length));
      at += length;
    }
  }
  return pictures;
}

std::size_t LargestFrame(const SyntheticRecording& recording) {
  std::size_t largest = 0;
  for (const std::string& p : Pictures(recording, kStart, kStart + 4)) largest = std::max(largest, p.size());
  return largest;
}

// CPU time per picture of bare decoding of `pictures`.
double BareCpuPerPicture(const std::vector<std::string>& pictures, bool video) {
  long decoded = 0;
  if (video) {
    std::vector<std::vector<AccessUnit>> stream(1);
    for (const std::string& p : pictures) stream[0].emplace_back(p.begin(), p.end());
    orvo::bench::BareDecoding bare(stream, 1);
    const double start = orvo::bench::CpuSeconds();  // not the copy above
    bare.Run(0, stream[0].size());
    return (orvo::bench::CpuSeconds() - start) / static_cast<double>(std::max(1L, bare.frames));
  }
  std::vector<uint8_t> output(static_cast<std::size_t>((kWidth * 3 + 3) & ~3) * kHeight);
  const double cpu0 = orvo::bench::CpuSeconds();
  // A JPEG view shows few pictures: each is decoded several times.
  const std::size_t rounds = std::max<std::size_t>(1, 100 / std::max<std::size_t>(1, pictures.size()));
  for (std::size_t round = 0; round < rounds; ++round) {
    for (const std::string& p : pictures) {
      int width = 0, height = 0;
      decoded += DecodeJpegToBgr(reinterpret_cast<const uint8_t*>(p.data()), static_cast<int>(p.size()),
                                 output.data(), output.size(), &width, &height);
    }
  }
  return (orvo::bench::CpuSeconds() - cpu0) / static_cast<double>(std::max(1L, decoded));
}

// The page's part for one view: the day's index, counts of shown pictures.
class Host : public PlaybackViewHost {
 public:
  explicit Host(const SyntheticRecording& recording) {
    ClearSearchBlock(block_);
    const std::string day = recording.DayRecord(SyntheticRecording::DayStartOf(kStart), true);
    ReadDayRecord(block_, reinterpret_cast<const BYTE*>(day.data()), day.size(), true);
    window.MoveWindow(0, 0, kViewWidth, kViewHeight);
    window.ShowWindow(SW_SHOW);
    window.onMessage = [this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
      if (message == WM_PLAYBACK_FRAME_SHOWN) ++shown;
      if (message == WM_PLAYBACK_REQUEST_ENDED) ++ended, endStatus = static_cast<int>(lParam);
      return 0;
    };
  }
  HWND HostWindow() override { return window.GetSafeHwnd(); }
  const DayIndex& DayTable() override { return block_.Table; }
  void StartBusyAnimation() override {}

  orvo::test::TestWindow window;
  long shown = 0;
  int ended = 0;
  int endStatus = 0;  // of the last request that ended

 private:
  PlaybackSearchBlock block_;
};

struct Result {
  double viewCpuPerPicture = 0, uiCpuPerPicture = 0, bareCpuPerPicture = 0, picturesPerSecond = 0;
  long shown = 0;
  bool ended = false;
  int endStatus = 0;
};

Result Measure(const SyntheticRecording& recording, int port, double speed, double seconds) {
  Host host(recording);
  std::unique_ptr<CPlaybackWnd> view;
  if (recording.video()) view = std::make_unique<CPlaybackWnd2>(&host.window);
  else view = std::make_unique<CPlaybackWnd>(&host.window);
  CString address;
  address.Format(L"127.0.0.1:%d", port);
  view->SetHost(&host);
  view->SetCamera(address, L"nph-2dbcmd.cgi", 1, 0x15, CameraRecord{}, 1);
  view->SetCredentials(L"admin", L"pw");
  view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, kViewWidth, kViewHeight}, &host.window,
               PLAYBACK_VIEW_ID);
  view->SetSpeed(speed);
  view->Play(UtcSystemTime(kStart), 0, recording.video() ? 0 : 1);
  orvo::bench::RunEventLoopFor(kWarmUpSeconds);
  const long shown0 = host.shown;
  const double cpu0 = orvo::bench::CpuSeconds(), wall0 = orvo::bench::WallSeconds();
  const double uiCpu0 = orvo::bench::ThreadCpuSeconds();
  orvo::bench::RunEventLoopFor(seconds);
  Result result;
  result.shown = host.shown - shown0;
  const double cpu = orvo::bench::CpuSeconds() - cpu0, wall = orvo::bench::WallSeconds() - wall0;
  const double uiCpu = orvo::bench::ThreadCpuSeconds() - uiCpu0;
  result.ended = host.ended > 0;  // the recording ran out: the window measured idle time too
  result.endStatus = host.endStatus;
  view->Stop();
  view->DestroyWindow();
  view.reset();
  result.viewCpuPerPicture = result.shown ? cpu / static_cast<double>(result.shown) : 0;
  result.uiCpuPerPicture = result.shown ? uiCpu / static_cast<double>(result.shown) : 0;
  result.picturesPerSecond = static_cast<double>(result.shown) / wall;
  // The pictures the view showed in the window, decoded bare.
  const int picturesPerSecond = recording.video() ? kFps : 1;
  const auto first = static_cast<int32_t>(kStart + kWarmUpSeconds * speed);
  const auto last = static_cast<int32_t>(first + std::max<long>(1, result.shown / picturesPerSecond));
  result.bareCpuPerPicture = BareCpuPerPicture(Pictures(recording, first, last), recording.video());
  return result;
}

// The command line: --seconds S, --view h264|jpeg, --speed X (each at most
// once, in any order); false after the usage line on anything else.
struct Options {
  double seconds = 15;
  std::string view;  // empty: both
  double speed = 0;  // 0: 1x and 8x
};

bool ReadOptions(int argc, char** argv, Options& options) {
  const auto usage = [] {
    std::fprintf(stderr, "usage: playback [--seconds S] [--view h264|jpeg] [--speed X]\n");
    return false;
  };
  if (argc % 2 == 0) return usage();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--seconds")
      options.seconds = std::max(1.0, std::atof(value.c_str()));
    else if (name == "--view" && (value == "h264" || value == "jpeg"))
      options.view = value;
    else if (name == "--speed" && std::atof(value.c_str()) > 0)
      options.speed = std::atof(value.c_str());
    else
      return usage();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) return 2;
  const double seconds = options.seconds, fastest = std::max(8.0, options.speed);
  if ((kWarmUpSeconds + seconds) * fastest > kRecordedSeconds)
    return std::fprintf(stderr, "--seconds x speed: at most %.0f\n", kRecordedSeconds - kWarmUpSeconds * fastest), 2;
  g_blocksPerRequest = static_cast<std::size_t>((kWarmUpSeconds + seconds) * fastest) + 4;
  orvo::bench::PeerProcess recorder;
  if (!recorder.Start(&ServeRecorders)) return 1;
  av_log_set_level(AV_LOG_ERROR);
  std::printf("making the recordings (1280x720: H.264 at %d pictures a second, JPEG at one)...\n", kFps);
  std::fflush(stdout);
  const auto video = MakeRecording(true), jpeg = MakeRecording(false);
  char ports[64] = {};
  int videoPort = 0, jpegPort = 0;
  if (::read(recorder.events, ports, sizeof ports - 1) <= 0 || std::sscanf(ports, "%d %d", &videoPort, &jpegPort) != 2)
    return std::fprintf(stderr, "playback: the recorder did not start\n"), 1;

  qputenv("QT_QPA_PLATFORM", "offscreen");
  {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    orvo::ui::InitializeUiThread();
    PlayerAppSettings player;  // the views read the player's settings
    player.m_strLanguageCode = L"en";
    RegisterPlayerResources();
    std::printf("largest coded frame %zu KB\n", LargestFrame(*video) / 1024);
    std::printf("%-22s %6s %14s %14s %14s %8s %10s\n", "view", "speed", "view CPU/pic", "of it UI thr.", "bare CPU/pic",
                "ratio", "pictures/s");
    struct Case {
      const char* name;
      const char* view;
      const SyntheticRecording* recording;
      int port;
      double speed;
    } cases[] = {{"CPlaybackWnd2 (H.264)", "h264", video.get(), videoPort, 1},
                 {"CPlaybackWnd2 (H.264)", "h264", video.get(), videoPort, 8},
                 {"CPlaybackWnd (JPEG)", "jpeg", jpeg.get(), jpegPort, 1},
                 {"CPlaybackWnd (JPEG)", "jpeg", jpeg.get(), jpegPort, 8}};
    for (Case c : cases) {
      if (!options.view.empty() && options.view != c.view) continue;
      if (options.speed > 0) {
        if (c.speed != 1) continue;  // one row per view
        c.speed = options.speed;
      }
      const Result r = Measure(*c.recording, c.port, c.speed, seconds);
      std::printf("%-22s %5.0fx %11.0f us %11.0f us %11.0f us %8.3f %10.1f%s%s\n", c.name, c.speed,
                  r.viewCpuPerPicture * 1e6, r.uiCpuPerPicture * 1e6, r.bareCpuPerPicture * 1e6,
                  r.bareCpuPerPicture > 0 ? r.viewCpuPerPicture / r.bareCpuPerPicture : 0.0, r.picturesPerSecond,
                  r.ended ? "  (the stream ended early: status " : "",
                  r.ended ? std::to_string(r.endStatus).append(")").c_str() : "");
      std::fflush(stdout);
    }
  }
  recorder.End();
  return 0;
}
