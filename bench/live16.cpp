// The live page's load in one process: simulated cameras (1280 x 720, 25
// fps, H.264 over HTTP on loopback) shown by H.264 live views, headless.
// For 16 tiles of a 1000 x 752 view area and for one camera over the whole
// area it measures
//   - CPU time per displayed picture, against bare libavcodec decoding of
//     the same streams in the same run (the ratio);
//   - pictures shown against pictures sent;
//   - the time from a picture leaving the fake camera to its picture
//     reaching the view's window surface (median and 99th percentile);
//   - the time from each view's Play to its first picture on its surface
//     (median and slowest);
//   - the process's peak resident memory while the views ran.
// The cameras' and the watcher's own CPU time is left out of the views'.
#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_kit.h"
#include "bench/ui_loop.h"
#include "peers/fake_http_camera.h"
#include "peers/h264_record_stream.h"
#include "platform/ui/window/message_loop.h"
#include "player/app/allocator_tuning.h"
#include "player/core/player_app_settings.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "player/resources/player_resources.h"
#include "rigs/test_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using orvo::bench::AccessUnit;
using orvo::bench::ThreadCpuSeconds;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFps = 25;
constexpr int kStreamSeconds = 3;  // each camera loops its 3 s from a key frame
constexpr std::chrono::milliseconds kFrameGap{1000 / kFps};
constexpr int kAreaWidth = 1000;
constexpr int kAreaHeight = 752;
constexpr double kWarmUpSeconds = 2;

// One camera: the picture records of its stream, paced from the first one
// at 25 a second, each send time kept by picture number.
class PacedCamera {
 public:
  explicit PacedCamera(const std::vector<AccessUnit>& units, std::size_t maxPictures)
      : records_(orvo::test::SplitMediaRecords(orvo::test::LiveRecords(units))), sent_(maxPictures) {
    camera_.Serve(orvo::test::kH264StreamPath, [this](const orvo::test::HttpExchange&,
                                                      orvo::test::PeerConnection& connection) { Stream(connection); });
  }
  int port() const { return camera_.port(); }
  // Stops sending (the connection stays open).
  void Halt() { halted_ = true; }
  std::size_t Sent() const { return count_.load(); }
  Clock::time_point SentAt(std::size_t picture) const { return sent_[picture]; }
  // CPU time of the sending threads so far.
  double CpuSeconds() const { return (done_.load() + running_.load()) / 1e9; }

 private:
  void Stream(orvo::test::PeerConnection& connection) {
    const double cpu0 = ThreadCpuSeconds();
    auto note = [&] { running_ = static_cast<long long>((ThreadCpuSeconds() - cpu0) * 1e9); };
    if (connection.Send("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n") &&
        connection.Send(records_[0])) {  // the parameter sets
      auto next = Clock::now();
      for (std::size_t n = 0; !halted_ && !connection.Stopping() && n < sent_.size(); ++n) {
        std::this_thread::sleep_until(next);  // a camera's pace
        next += kFrameGap;
        sent_[n] = Clock::now();
        count_ = n + 1;
        if (!connection.Send(records_[1 + n % (records_.size() - 1)])) break;
        note();
      }
      while (!connection.Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    note();
    done_ += running_.exchange(0);
  }

  orvo::test::FakeHttpCamera camera_;
  std::vector<std::string> records_;
  std::vector<Clock::time_point> sent_;
  std::atomic<std::size_t> count_{0};
  std::atomic<bool> halted_{false};
  std::atomic<long long> done_{0}, running_{0};  // nanoseconds
};

// A view whose shown-picture count the benchmark reads.
struct WatchedView : CLiveviewWnd2 {
  uint64_t Shown() const { return m_context->picturesShown.load(); }
};

struct Result {
  double viewCpuPerPicture = 0;
  double uiCpuPerPicture = 0;  // the part on the UI thread (painting, messages)
  double bareCpuPerPicture = 0;
  double pacedCpuPerPicture = 0;  // the same decoding at the cameras' pace
  std::size_t sent = 0, shown = 0;
  double latencyMedian = 0, latency99 = 0;
  double startMedian = 0, startMax = 0;  // Play to first picture
  double peakMegabytes = 0;
};

// The kernel's peak resident size of the process (VmHWM), in MB.
double PeakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Starts a new peak (the kernel's "5" of clear_refs), so that each tile
// count reports its own.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// CPU time per picture of bare decoding of one loop of each stream.
double BareCpuPerPicture(const std::vector<std::vector<AccessUnit>>& streams, int tiles) {
  orvo::bench::BareDecoding bare(streams, tiles);
  const double cpu0 = orvo::bench::CpuSeconds();
  bare.Run(0, streams[0].size());
  return (orvo::bench::CpuSeconds() - cpu0) / static_cast<double>(bare.frames);
}

Result Run(const std::vector<std::vector<AccessUnit>>& streams, int tiles, double seconds) {
  const double bareBefore = BareCpuPerPicture(streams, tiles);
  const double pacedBefore = orvo::bench::PacedDecodingCpuPerPicture(streams, tiles, kFrameGap);
  ResetPeakResident();
  const int columns = tiles == 1 ? 1 : 4;
  const int tileWidth = kAreaWidth / columns, tileHeight = kAreaHeight / columns;
  const std::size_t maxPictures = static_cast<std::size_t>((seconds + kWarmUpSeconds + 5) * kFps);
  std::vector<std::unique_ptr<PacedCamera>> cameras;
  for (int t = 0; t < tiles; ++t) cameras.push_back(std::make_unique<PacedCamera>(streams[t], maxPictures));

  orvo::test::TestWindow area;
  area.MoveWindow(0, 0, kAreaWidth, kAreaHeight);
  area.ShowWindow(SW_SHOW);
  std::vector<std::unique_ptr<WatchedView>> views;
  std::vector<Clock::time_point> playedAt(static_cast<std::size_t>(tiles));
  for (int t = 0; t < tiles; ++t) {
    auto view = std::make_unique<WatchedView>();
    CameraRecord camera;
    camera.Name.Format(L"Camera %02d", t + 1);
    CString port;
    port.Format(L"%d", cameras[t]->port());
    // Camera name and frame rate shown, as a cell does with its settings.
    view->SetConnection(L"127.0.0.1", port, L"554", 1, 0x0F, camera, L"http", L"", 0);
    view->SetCameraName(camera.Name);
    const int x = (t % columns) * tileWidth, y = (t / columns) * tileHeight;
    view->CreateEx(0, L"LiveviewWnd2", L"", WS_CHILD | WS_VISIBLE, RECT{x, y, x + tileWidth, y + tileHeight}, &area,
                   106);
    view->SetCredentials(L"admin", L"");
    view->SetProfile(L"primary");
    playedAt[t] = Clock::now();
    view->Play();
    views.push_back(std::move(view));
  }

  // The watcher notes when each picture reached its view's surface.
  std::vector<std::vector<Clock::time_point>> shownAt(static_cast<std::size_t>(tiles),
                                                      std::vector<Clock::time_point>(maxPictures));
  std::atomic<bool> watching{true};
  std::atomic<long long> watcherCpu{0};  // nanoseconds so far
  std::thread watcher([&] {
    std::vector<uint64_t> seen(static_cast<std::size_t>(tiles), 0);
    while (watching) {
      const auto now = Clock::now();
      for (int t = 0; t < tiles; ++t) {
        const uint64_t shown = std::min<uint64_t>(views[t]->Shown(), maxPictures);
        for (uint64_t n = seen[t]; n < shown; ++n) shownAt[t][n] = now;
        seen[t] = shown;
      }
      watcherCpu = static_cast<long long>(ThreadCpuSeconds() * 1e9);
      std::this_thread::sleep_for(std::chrono::microseconds(250));  // the watcher's sampling step
    }
  });

  // The UI thread waits in Qt's event loop, as the player's does.
  const auto pumpFor = &orvo::bench::RunEventLoopFor;
  pumpFor(kWarmUpSeconds);
  std::vector<std::size_t> firstShown;
  double camerasCpu0 = 0;
  for (int t = 0; t < tiles; ++t) {
    firstShown.push_back(views[t]->Shown());
    camerasCpu0 += cameras[t]->CpuSeconds();
  }
  const double cpu0 = orvo::bench::CpuSeconds();
  const double uiCpu0 = ThreadCpuSeconds();
  const long long watcherCpu0 = watcherCpu.load();
  pumpFor(seconds);
  for (auto& camera : cameras) camera->Halt();
  pumpFor(0.5);  // pictures still on their way
  const double cpu = orvo::bench::CpuSeconds() - cpu0;
  const double uiCpu = ThreadCpuSeconds() - uiCpu0;
  const double watcherSeconds = (watcherCpu.load() - watcherCpu0) / 1e9;
  double camerasCpu = -camerasCpu0;
  for (auto& camera : cameras) camerasCpu += camera->CpuSeconds();
  watching = false;
  watcher.join();

  Result result;
  std::vector<double> latencies;
  std::size_t shownInWindow = 0;
  for (int t = 0; t < tiles; ++t) {
    // Shown against sent over the whole run, the warm-up included.
    result.sent += cameras[t]->Sent();
    result.shown += views[t]->Shown();
    shownInWindow += views[t]->Shown() - firstShown[t];
    // Pictures are shown in the order sent: picture n of the view is picture
    // n of its camera (none dropped before the window starts).
    const std::size_t from = firstShown[t], to = std::min<std::size_t>(views[t]->Shown(), cameras[t]->Sent());
    for (std::size_t n = from; n < to; ++n)
      latencies.push_back(std::chrono::duration<double>(shownAt[t][n] - cameras[t]->SentAt(n)).count());
  }
  std::vector<double> starts;
  for (int t = 0; t < tiles; ++t)
    if (views[t]->Shown() > 0) starts.push_back(std::chrono::duration<double>(shownAt[t][0] - playedAt[t]).count());
  result.startMedian = Percentile(starts, 0.5);
  result.startMax = Percentile(starts, 1.0);
  if (starts.size() < static_cast<std::size_t>(tiles))
    std::printf("%zu of %d views showed nothing\n", tiles - starts.size(), tiles);
  result.peakMegabytes = PeakResidentMegabytes();
  for (auto& view : views) view->DestroyWindow();
  views.clear();
  // The cameras' sending and the watcher's sampling are not the views'.
  const double viewCpu = cpu - camerasCpu - watcherSeconds;
  result.viewCpuPerPicture = shownInWindow ? viewCpu / static_cast<double>(shownInWindow) : 0;
  result.uiCpuPerPicture = shownInWindow ? uiCpu / static_cast<double>(shownInWindow) : 0;
  result.latencyMedian = Percentile(latencies, 0.5);
  result.latency99 = Percentile(latencies, 0.99);

  // Bare decoding after the views, averaged with the run before them: a
  // shared machine's speed wanders.
  result.bareCpuPerPicture = (bareBefore + BareCpuPerPicture(streams, tiles)) / 2;
  result.pacedCpuPerPicture = (pacedBefore + orvo::bench::PacedDecodingCpuPerPicture(streams, tiles, kFrameGap)) / 2;
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  TuneAllocator();  // as the player's own main does
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  orvo::ui::InitializeUiThread();
  double seconds = 20;
  std::vector<int> tileCounts{16, 1};
  std::string streamFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::max(1.0, std::atof(argv[++i]));
    } else if (arg == "--tiles" && i + 1 < argc) {
      const int n = std::atoi(argv[++i]);
      if (n != 1 && n != 16) return std::fprintf(stderr, "--tiles takes 1 or 16\n"), 2;
      tileCounts = {n};
    } else if (arg == "--streams" && i + 1 < argc) {
      streamFile = argv[++i];
    } else {
      std::fprintf(stderr, "usage: live16 [--seconds S (default 20)] [--tiles 1|16] [--streams FILE]\n");
      return 2;
    }
  }
  av_log_set_level(AV_LOG_ERROR);
  RegisterPlayerResources();
  PlayerAppSettings player;
  player.m_strLanguageCode = L"en";
  std::vector<std::vector<AccessUnit>> streams;
  if (streamFile.empty() || !orvo::bench::LoadStreams(streamFile, kFps * kStreamSeconds, &streams)) {
    std::printf("making 16 streams of %dx%d, %d fps, %d s each (looped)...\n", kWidth, kHeight, kFps, kStreamSeconds);
    std::fflush(stdout);
    streams = orvo::bench::MakeStreams(16, kWidth, kHeight, kFps, kStreamSeconds);
    if (!streamFile.empty()) orvo::bench::SaveStreams(streamFile, streams);
  }
  std::printf("%6s %10s %14s %12s %14s %8s %14s %9s %16s %12s %12s %11s %11s %9s\n", "tiles", "tile", "view CPU/pic",
              "of it UI", "bare CPU/pic", "ratio", "paced CPU/pic", "to paced", "shown/sent", "latency p50",
              "latency p99", "start p50", "start max", "peak RSS");
  for (int tiles : tileCounts) {
    const Result r = Run(streams, tiles, seconds);
    char tile[32];
    std::snprintf(tile, sizeof tile, "%dx%d", tiles == 1 ? kAreaWidth : kAreaWidth / 4,
                  tiles == 1 ? kAreaHeight : kAreaHeight / 4);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%zu/%zu", r.shown, r.sent);
    std::printf(
        "%6d %10s %11.0f us %9.0f us %11.0f us %8.3f %11.0f us %9.3f %16s %9.1f ms %9.1f ms %8.0f ms %8.0f ms %6.0f MB\n",
        tiles, tile, r.viewCpuPerPicture * 1e6, r.uiCpuPerPicture * 1e6, r.bareCpuPerPicture * 1e6,
        r.bareCpuPerPicture > 0 ? r.viewCpuPerPicture / r.bareCpuPerPicture : 0.0, r.pacedCpuPerPicture * 1e6,
        r.pacedCpuPerPicture > 0 ? r.viewCpuPerPicture / r.pacedCpuPerPicture : 0.0, shown, r.latencyMedian * 1e3,
        r.latency99 * 1e3, r.startMedian * 1e3, r.startMax * 1e3, r.peakMegabytes);
    std::fflush(stdout);
  }
  return 0;
}
