// The switch between the player's pages with 16 cameras playing: the main
// dialog (live page and playback page) against 16 simulated H.264 cameras
// in a process of their own, headless. Each round clicks the live page's
// playback button once every tile shows pictures, then the playback page's
// live button, and measures per direction
//   - the time from the click to the page being shown (goal: 1 s);
//   - the longest time the UI thread did not serve its event loop from the
//     click until two seconds after it (goal: 100 ms);
//   - after the way back, the time until every tile shows a new picture.
// A timer on the UI thread ticks every millisecond: a gap between two
// ticks is time the UI thread was held.
//
//   page_switch [--rounds N (default 3)] [--stacks MS]
//
// --stacks MS samples the stacks of the UI thread and the other threads
// every 2 ms while the UI thread's ticks are more than 10 ms late, and
// prints at the end what they were doing in the gaps longer than MS
// (bench/ui_stall_sampler.h); best with a build that has debugging
// information (-DCMAKE_CXX_FLAGS=-g). The sampling slows the threads: take
// the figures from runs without it.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_player.h"
#include "bench/number_option.h"
#include "bench/peer_process.h"
#include "bench/sim_process.h"
#include "bench/ui_stall_sampler.h"
#include "player/app/allocator_tuning.h"
#include "player/app/kpx_cctv_dlg.h"
#include "player/liveview/page/liveview_dlg.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "player/playback/playback_dlg.h"
#include "player/resources/resource.h"

namespace {

constexpr int kCameras = 16;
constexpr UINT kPlaybackLiveButton = 109;
constexpr double kShowGoalMs = 1000;
constexpr double kHeldGoalMs = 100;
constexpr double kWatchSeconds = 2;  // the UI thread is watched this long after each click

// The cameras' process: 16 H.264 cameras.
int ServeCameras(int events, int control) {
  SimOptions options;
  options.mjpegCameras = options.relayCameras = options.rtspCameras = 0;
  options.h264Cameras = kCameras;
  return orvo::bench::ServeSimCameras(options, events, control);
}

// The UI thread's ticks: the longest gap between two in a span of time.
class TickWatch {
 public:
  explicit TickWatch(orvo::bench::UiStallSampler* sampler) : sampler_(sampler) {
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  double NowMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
  // Longest gap between ticks (or the span's edges) from `fromMs` on.
  double LongestGapSince(double fromMs) const {
    double longest = 0, last = fromMs;
    for (double t : ticks_) {
      if (t < fromMs) continue;
      longest = std::max(longest, t - last);
      last = t;
    }
    return std::max(longest, NowMs() - last);
  }
  // Runs the event loop until `done` holds at a tick or `seconds` pass;
  // the time it held, or -1.
  double RunUntil(const std::function<bool()>& done, double seconds) {
    QEventLoop loop;
    double metAt = -1;
    check_ = [&] {
      if (metAt < 0 && done()) {
        metAt = NowMs();
        loop.quit();
      }
    };
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    check_ = nullptr;
    return metAt;
  }
  void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

 private:
  void Tick() {
    if (sampler_) sampler_->Tick();
    ticks_.push_back(NowMs());
    if (check_) check_();
  }
  orvo::bench::UiStallSampler* sampler_;
  QElapsedTimer clock_;
  QTimer timer_;
  std::vector<double> ticks_;
  std::function<void()> check_;
};

std::vector<CLiveviewWnd2*> Views(CKPX_CCTVDlg& dialog) {
  std::vector<CLiveviewWnd2*> views;
  CLayoutDlg* layout = dialog.LivePage()->GetLayout();
  for (int i = 0; i < layout->CellCount(); ++i)
    if (auto* view = dynamic_cast<CLiveviewWnd2*>(layout->Cell(i)->View())) views.push_back(view);
  return views;
}

// True when every view showed more pictures than `since` holds for it.
bool EveryTileShowsPictures(const std::vector<CLiveviewWnd2*>& views, const std::vector<uint64_t>& since) {
  for (std::size_t i = 0; i < views.size(); ++i)
    if (views[i]->PicturesShown() <= since[i]) return false;
  return true;
}

std::vector<uint64_t> ShownCounts(const std::vector<CLiveviewWnd2*>& views) {
  std::vector<uint64_t> counts;
  for (auto* view : views) counts.push_back(view->PicturesShown());
  return counts;
}

struct Switch {
  double shownMs = -1;
  double heldMs = 0;
  double picturesMs = -1;  // the way back: every tile's next picture
};

// Clicks `button` of `page` and watches until `shown` holds.
Switch Click(TickWatch& watch, CWnd* page, UINT button, const std::function<bool()>& shown) {
  const double clickedAt = watch.NowMs();
  page->PostMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  Switch result;
  const double at = watch.RunUntil(shown, 15);
  result.shownMs = at < 0 ? -1 : at - clickedAt;
  return result;
}

void Print(const char* direction, const Switch& s) {
  std::printf("%-18s shown after %7.1f ms (goal %4.0f)   UI thread held at most %7.1f ms (goal %3.0f)", direction,
              s.shownMs, kShowGoalMs, s.heldMs, kHeldGoalMs);
  if (s.picturesMs >= 0) std::printf("   every tile's next picture after %7.1f ms", s.picturesMs);
  std::printf("\n");
  std::fflush(stdout);
}

int RunPlayer(int events, double rounds, double stacksOverMs) {
  const std::string line = orvo::bench::ReadSimCommandLine(events);
  if (line.empty()) {
    std::fprintf(stderr, "page_switch: the cameras did not start\n");
    return 1;
  }
  CKPX_CCTVDlg dialog;
  CString language;
  if (ParsePlayerCommandLine(CString(line.c_str()), &dialog, &language) != 1) return 1;
  dialog.Create(IDD_KPX_CCTV_DIALOG, nullptr);
  dialog.ShowWindow(SW_SHOW);
  std::unique_ptr<orvo::bench::UiStallSampler> sampler;
  if (stacksOverMs > 0) sampler = std::make_unique<orvo::bench::UiStallSampler>(10, 2);
  TickWatch watch(sampler.get());
  const std::vector<CLiveviewWnd2*> views = Views(dialog);
  if (views.size() != kCameras) {
    std::fprintf(stderr, "page_switch: %zu H.264 views, not %d\n", views.size(), kCameras);
    return 1;
  }
  const std::vector<uint64_t> none(views.size(), 0);
  if (watch.RunUntil([&] { return EveryTileShowsPictures(views, none); }, 60) < 0) {
    std::fprintf(stderr, "page_switch: not every tile showed a picture\n");
    return 1;
  }
  watch.RunFor(2);
  CLiveviewDlg* live = dialog.LivePage();
  CPlaybackDlg* playback = dialog.PlaybackPage();
  std::vector<Switch> there, back;
  for (int round = 0; round < static_cast<int>(rounds); ++round) {
    double clickedAt = watch.NowMs();
    Switch toPlayback =
        Click(watch, live, IDC_SHOW_PLAYBACK, [&] { return playback->IsWindowVisible() && !live->IsWindowVisible(); });
    watch.RunFor(std::max(0.0, kWatchSeconds - (watch.NowMs() - clickedAt) / 1000));
    toPlayback.heldMs = watch.LongestGapSince(clickedAt);
    Print("live -> playback", toPlayback);
    there.push_back(toPlayback);

    const std::vector<uint64_t> before = ShownCounts(views);
    clickedAt = watch.NowMs();
    Switch toLive = Click(watch, playback, kPlaybackLiveButton,
                          [&] { return live->IsWindowVisible() && !playback->IsWindowVisible(); });
    const double pictures = watch.RunUntil([&] { return EveryTileShowsPictures(views, before); }, 30);
    toLive.picturesMs = pictures < 0 ? -1 : pictures - clickedAt;
    watch.RunFor(std::max(0.0, kWatchSeconds - (watch.NowMs() - clickedAt) / 1000));
    toLive.heldMs = watch.LongestGapSince(clickedAt);
    Print("playback -> live", toLive);
    back.push_back(toLive);
  }
  const auto worst = [](const std::vector<Switch>& all, double Switch::*field) {
    double w = 0;
    for (const Switch& s : all) w = s.*field < 0 ? 1e9 : std::max(w, s.*field);
    return w;
  };
  std::printf("\nworst of %d rounds: to playback shown %.1f ms, held %.1f ms; to live shown %.1f ms, held %.1f ms\n",
              static_cast<int>(rounds), worst(there, &Switch::shownMs), worst(there, &Switch::heldMs),
              worst(back, &Switch::shownMs), worst(back, &Switch::heldMs));
  const bool met = worst(there, &Switch::shownMs) <= kShowGoalMs && worst(there, &Switch::heldMs) <= kHeldGoalMs &&
                   worst(back, &Switch::shownMs) <= kShowGoalMs && worst(back, &Switch::heldMs) <= kHeldGoalMs;
  std::printf("goals (shown within %.0f ms, UI thread held at most %.0f ms, both ways): %s\n", kShowGoalMs, kHeldGoalMs,
              met ? "met" : "NOT met");
  if (sampler)
    sampler->Report(
        stdout, stacksOverMs,
        {"BltVideoDriver::Render", "QFontDatabasePrivate::load", "QFontEngineFT::create", "QBasicMutex::lockInternal"});
  std::fflush(stdout);
  dialog.DestroyWindow();
  return met ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  TuneAllocator();  // as the player's own main does
  double rounds = 3, stacksOverMs = 0;
  if (!orvo::bench::NumberOptions(argc, argv, {{"--rounds", 1, rounds}, {"--stacks", 0, stacksOverMs}},
                                  "page_switch [--rounds N (default 3)] [--stacks MS]"))
    return 2;
  orvo::bench::PeerProcess cameras;
  if (!cameras.Start(&ServeCameras)) return 1;

  const int result = orvo::bench::RunHeadlessPlayer(argc, argv, [&] {
    std::printf("page_switch: the main dialog with %d simulated H.264 cameras (640x360, 25 fps)\n", kCameras);
    return RunPlayer(cameras.events, rounds, stacksOverMs);
  });
  cameras.End();
  return result;
}
