// How soon the playback page answers a pick on its timelines and Play,
// against the camera simulator's recorders in a process of their own (as
// the operator's simulator runs beside the player): for the JPEG recorder,
// the video recorder reached directly and the video recorder through the
// relay server, at the oldest and the newest recorded minute of the day
// (08:00 and 12:29 of a recording whose clock says 12:30), first on a
// quiet machine, then with busy loops beside it. Per case, over the rounds:
//   - pick: from the release on the timeline to the picked picture shown;
//   - play: from Play, after the pick, to the next picture;
// each against its goal of 1 s, and against the recorder alone: the time
// a bare request of the picked second takes to bring its first block over
// loopback (the baseline, measured in the same run and under the same
// load; direct recorders only).
//
//   playback_seek [--rounds N (default 3)] [--busy N (default 16)]
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include <json/json.h>

#include "bench/headless_player.h"
#include "bench/number_option.h"
#include "bench/peer_process.h"
#include "bench/sim_process.h"
#include "peers/synthetic_recording.h"
#include "player/core/http_stream_source.h"
#include "player/resources/resource.h"
#include "rigs/playback_sim_page_rig.h"
#include "rigs/test_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kMarch5 = 1709596800;               // 2024-03-05 00:00 UTC
constexpr int32_t kSimNow = kMarch5 + 12 * 3600 + 1800;  // the recorders' clock: 12:30
constexpr double kGoalMs = 1000;
constexpr auto kGiveUp = std::chrono::seconds(30);

struct Minute {
  const char* name;
  int hour, minute;
};
constexpr Minute kMinutes[] = {{"oldest 08:00", 8, 0}, {"newest 12:29", 12, 29}};

struct Recorder {
  const char* name;
  const wchar_t* camera;  // the simulator's camera name
  bool direct;            // reached over HTTP (the baseline's path)
  const wchar_t* cgi;     // its database CGI
};
constexpr Recorder kRecorders[] = {
    {"JPEG recorder", L"Sim MJPEG 1", true, L"/user/nph-dbcmd.cgi"},
    {"video recorder", L"Sim H.264 1", true, L"/user/nph-2dbcmd.cgi"},
    {"video through relay", L"Sim relay 1", false, nullptr},
};

int ServeRecorders(int events, int control) {
  SimOptions options;
  options.mjpegCameras = options.h264Cameras = options.relayCameras = 1;
  options.rtspCameras = 0;
  options.now = kSimNow;
  return orvo::bench::ServeSimCameras(options, events, control);
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The camera's port in the command line's camera list.
int PortOf(const Json::Value& commandLine, const wchar_t* camera) {
  for (const Json::Value& entry : commandLine["Cameras"])
    if (CString(entry["Name"].asCString()) == CString(camera)) return std::atoi(entry["Port"].asCString());
  return 0;
}

// The recorder alone: a bare request of `time`'s blocks through the HTTP
// client the views use; milliseconds until the first block's header came
// (-1: none).
double BareFirstBlockMs(int port, const wchar_t* cgi, int32_t time) {
  CString url;
  url.Format(L"http://127.0.0.1:%d%s?cmd=get_images&time=%d", port, cgi, time);
  const auto start = Clock::now();
  HttpStreamOpening opening = OpenHttpStream(url, L"", L"");
  if (!opening.source) return -1;
  uint8_t header[orvo::test::kBlockHeaderBytes];
  for (std::size_t got = 0; got < sizeof header;) {
    const int read = opening.source->Read(header + got, static_cast<int>(sizeof header - got));
    if (read < 1) return -1;
    got += static_cast<std::size_t>(read);
  }
  return MsSince(start);
}

struct Figures {
  std::vector<double> pick, play, bare;
  int gaveUp = 0;  // waits that passed kGiveUp (counted at kGiveUp)
};

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
double Worst(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// Pumps the UI loop until `done`; the milliseconds it took, kGiveUp's when
// it gave up (counted in `figures`).
double TimeUntil(const std::function<bool()>& done, Figures& figures) {
  const auto start = Clock::now();
  if (orvo::test::PumpUntil(done, kGiveUp)) return MsSince(start);
  ++figures.gaveUp;
  return std::chrono::duration<double, std::milli>(kGiveUp).count();
}

// One pick and Play on the chosen camera, then Stop.
void PickAndPlay(orvo::test::PlaybackSimPageRig& rig, const Minute& minute, Figures& figures) {
  const int32_t picked = kMarch5 + minute.hour * 3600 + minute.minute * 60;
  rig.Pick(minute.hour, minute.minute * 60);
  figures.pick.push_back(
      TimeUntil([&] { return rig.ShownTime() >= picked && rig.ShownTime() < picked + 10; }, figures));
  const uint64_t shown = rig.Pictures();
  rig.Click(IDC_PLAYBACK_PLAY);
  figures.play.push_back(TimeUntil([&] { return rig.Pictures() > shown; }, figures));
  rig.Click(IDC_PLAYBACK_STOP);
  TimeUntil([&] { return rig.ThreadsIdle(); }, figures);
}

void PrintFigure(const char* what, const std::vector<double>& ms, const std::vector<double>& bare) {
  const double median = Median(ms);
  std::printf("    %-5s median %7.1f ms  worst %7.1f ms  worst/goal %5.2f", what, median, Worst(ms), Worst(ms) / kGoalMs);
  if (!bare.empty()) std::printf("  median/recorder alone %6.1f", median / std::max(0.1, Median(bare)));
  std::printf("\n");
}

// Every case once, under the load there is; false when a camera showed
// nothing.
bool RunCases(const Json::Value& commandLine, int rounds) {
  orvo::test::PlaybackSimPageRig rig;
  if (!rig.Open(commandLine)) return false;
  for (const Recorder& recorder : kRecorders) {
    if (!rig.Choose(recorder.camera)) return std::fprintf(stderr, "playback_seek: no camera to choose\n"), false;
    // The choice searches the day and shows the newest slot's picture.
    if (!orvo::test::PumpUntil([&] { return rig.Pictures() > 0 && rig.ThreadsIdle(); }, kGiveUp))
      return std::fprintf(stderr, "playback_seek: %s showed no picture after its choice\n", recorder.name), false;
    for (const Minute& minute : kMinutes) {
      Figures figures;
      for (int round = 0; round < rounds; ++round) {
        const double bare = recorder.direct ? BareFirstBlockMs(PortOf(commandLine, recorder.camera), recorder.cgi,
                                                               kMarch5 + minute.hour * 3600 + minute.minute * 60)
                                            : -1;
        if (bare >= 0) figures.bare.push_back(bare);
        // Each round seeks from the other end of the day first, so no
        // round finds its picture already shown.
        Figures other;
        PickAndPlay(rig, &minute == &kMinutes[0] ? kMinutes[1] : kMinutes[0], other);
        PickAndPlay(rig, minute, figures);
      }
      std::printf("  %-20s %-13s", recorder.name, minute.name);
      if (figures.gaveUp > 0) std::printf("  (%d waits gave up after %lld s)", figures.gaveUp,
                                          static_cast<long long>(kGiveUp.count()));
      std::printf("\n");
      PrintFigure("pick", figures.pick, figures.bare);
      PrintFigure("play", figures.play, figures.bare);
      std::fflush(stdout);
    }
  }
  return true;
}

// `count` processes that spin until killed.
std::vector<pid_t> StartBusyLoops(int count) {
  std::vector<pid_t> loops;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      volatile unsigned long spins = 0;
      for (;;) spins = spins + 1;
    }
    if (pid > 0) loops.push_back(pid);
  }
  return loops;
}

void StopBusyLoops(const std::vector<pid_t>& loops) {
  for (pid_t pid : loops) ::kill(pid, SIGKILL);
  for (pid_t pid : loops) ::waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  double rounds = 3, busy = 16;
  if (!orvo::bench::NumberOptions(argc, argv, {{"--rounds", 1, rounds}, {"--busy", 0, busy}},
                                  "playback_seek [--rounds N (default 3)] [--busy N (default 16)]"))
    return 2;
  orvo::bench::PeerProcess recorders;
  if (!recorders.Start(&ServeRecorders)) return 1;
  const std::string line = orvo::bench::ReadSimCommandLine(recorders.events);
  Json::Value commandLine;
  if (line.empty() || !Json::Reader().parse(line, commandLine))
    return std::fprintf(stderr, "playback_seek: the recorders did not start\n"), 1;
  const int result = orvo::bench::RunHeadlessPlayer(argc, argv, [&] {
    std::printf("playback_seek: the playback page against the simulator's recorders (640x360), goal %.0f ms\n",
                kGoalMs);
    std::printf("quiet:\n");
    bool ran = RunCases(commandLine, static_cast<int>(rounds));
    if (ran && busy > 0) {
      std::printf("with %d busy loops:\n", static_cast<int>(busy));
      const std::vector<pid_t> loops = StartBusyLoops(static_cast<int>(busy));
      ran = RunCases(commandLine, static_cast<int>(rounds));
      StopBusyLoops(loops);
    }
    return ran ? 0 : 1;
  });
  recorders.End();
  return result;
}
