// Endurance of the live page: the player's live page with 16 simulated
// cameras (13 H.264 over HTTP, 2 through the relay server, 1 over RTSP),
// headless, for a given number of minutes, while the cameras are dropped,
// stalled and restarted in turn (soak_schedule.h). The cameras run in a
// child process (soak_cameras.h), so what is measured is the player alone.
//
// Prints, per minute, the player process's resident memory, thread count
// and open descriptors and the pictures shown; per fault, how long after
// the camera's return its tile showed a new picture; at the end the
// slopes after the first minute and the faults' figures against the goals.
//
//   soak [--minutes M (default 10)]
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <json/json.h>

#include "bench/headless_player.h"
#include "bench/number_option.h"
#include "bench/peer_process.h"
#include "bench/soak_cameras.h"
#include "player/app/allocator_tuning.h"
#include "player/core/camera_command_line.h"
#include "player/core/player_messages.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "rigs/live_page_rig.h"

namespace {

using Clock = std::chrono::steady_clock;
using orvo::bench::kSoakCameras;

constexpr double kRecoveryGoalSeconds = 25;
// A tile not back this long after its camera is reported as never back.
constexpr double kGiveUpSeconds = 90;
// The UI thread not pumping for longer than this is reported.
constexpr double kHeldReportSeconds = 2;

struct ListBuilder : CameraListBuilder {
  CameraRecord** head;
  explicit ListBuilder(CameraRecord** h) : head(h) {}
  void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) override {
    AppendCameraRecord(head, NewCameraRecord(fields, relayEnabled));
  }
};

struct ProcessFigures {
  double residentMb = 0;
  double heapMb = 0;  // what the C library's allocator holds for the program (0 under the sanitizers)
  int threads = 0;
  int descriptors = 0;
};

ProcessFigures ReadProcessFigures() {
  ProcessFigures figures;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) figures.residentMb = std::atof(line.c_str() + 6) / 1024;
    if (line.rfind("Threads:", 0) == 0) figures.threads = std::atoi(line.c_str() + 8);
  }
  const struct mallinfo2 heap = mallinfo2();
  figures.heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024 * 1024);
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++figures.descriptors;
  return figures;
}

// Least-squares slope of `values` over their index (per minute).
double Slope(const std::vector<double>& values) {
  const double n = static_cast<double>(values.size());
  if (n < 2) return 0;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = static_cast<double>(i);
    sx += x, sy += values[i], sxx += x * x, sxy += x * values[i];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Lines from the camera process, read without waiting.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }
  bool Next(std::string& line) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) pending_.append(buffer, static_cast<std::size_t>(n));
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return false;
    line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return true;
  }

 private:
  int fd_;
  std::string pending_;
};

struct Tile {
  std::string name;
  CSiteDlg* cell = nullptr;
  CLiveviewWnd* view = nullptr;  // the view last seen, to tell a new one
  uint64_t shown = 0;            // its pictures so far
  uint64_t total = 0;            // pictures over every view the tile had

  void Sample() {
    CLiveviewWnd* now = cell->View();
    auto* h264 = dynamic_cast<CLiveviewWnd2*>(now);
    const uint64_t count = h264 ? h264->PicturesShown() : 0;
    if (now != view) shown = 0, view = now;
    if (count > shown) total += count - shown;
    shown = count;
  }
};

struct Fault {
  int camera = 0;
  std::string kind;
  double outage = 0;
  uint64_t shownAtStart = 0, shownAtBack = 0;
  Clock::time_point back{};
  bool returned = false, done = false;
  double recovery = -1;  // seconds from the camera's return to a new picture; -1: never
};

struct Summary {
  std::vector<double> recoveries;
  int neverBack = 0;
  int overGoal = 0;
  int uiHolds = 0;
};

void PrintFault(const Fault& f, const std::string& name) {
  if (f.recovery >= 0)
    std::printf("fault  camera %2d %-14s %-7s outage %4.1f s: back after %5.2f s (%llu pictures shown in the outage)\n",
                f.camera + 1, name.c_str(), f.kind.c_str(), f.outage, f.recovery,
                static_cast<unsigned long long>(f.shownAtBack - f.shownAtStart));
  else
    std::printf("fault  camera %2d %-14s %-7s outage %4.1f s: NOT BACK\n", f.camera + 1, name.c_str(), f.kind.c_str(),
                f.outage);
  std::fflush(stdout);
}

int RunPlayer(int events, int control, double minutes) {
  LineReader reader(events);
  std::string line;
  const bool listening = orvo::test::PumpUntil([&] { return reader.Next(line); }, std::chrono::minutes(3));
  if (!listening || line.rfind("CAMERAS ", 0) != 0) {
    std::fprintf(stderr, "soak: the cameras did not start\n");
    return 1;
  }
  orvo::test::LivePageRig rig;
  ListBuilder builder(&rig.head);
  CString language;
  if (ParsePlayerCommandLine(CString(line.substr(8).c_str()), &builder, &language) != 1 ||
      CountCameraRecords(&rig.head) != kSoakCameras) {
    std::fprintf(stderr, "soak: the command line named no %d cameras\n", kSoakCameras);
    return 1;
  }
  Json::Value commandLine;
  Json::Reader().parse(line.substr(8), commandLine);
  rig.Open();
  rig.page->StartAllCameras();
  // Tile of each camera (the camera's place in the command line).
  std::vector<Tile> tiles(kSoakCameras);
  for (int c = 0; c < kSoakCameras; ++c) {
    const std::string name = commandLine["Cameras"][c]["Name"].asString();
    tiles[c].name = name;
    for (int i = 0; i < kSoakCameras; ++i)
      if (rig.cell(i).m_pRecord && CStringA(rig.cell(i).m_pRecord->Name).str() == name) tiles[c].cell = &rig.cell(i);
    if (!tiles[c].cell) {
      std::fprintf(stderr, "soak: no tile shows %s\n", name.c_str());
      return 1;
    }
  }

  // The faults start once every tile plays.
  const Clock::time_point opened = Clock::now();
  const bool allPlaying = orvo::test::PumpUntil(
      [&] {
        bool all = true;
        for (Tile& tile : tiles) {
          tile.Sample();
          all = all && tile.total > 0;
        }
        return all;
      },
      std::chrono::minutes(2));
  std::printf("every tile played after %.1f s%s\n", std::chrono::duration<double>(Clock::now() - opened).count(),
              allPlaying ? "" : " (NOT every tile: the faults start anyway)");
  std::fflush(stdout);
  if (::write(control, "g", 1) != 1) return 1;

  std::printf("%6s %12s %8s %8s %12s %16s %8s\n", "minute", "resident MB", "heap MB", "threads", "descriptors",
              "pictures shown", "faults");
  const Clock::time_point start = Clock::now();
  std::vector<ProcessFigures> perMinute;
  std::vector<Fault> faults;
  std::vector<int> open(kSoakCameras, -1);  // each camera's running fault
  Summary summary;
  uint64_t shownBefore = 0;
  const auto finish = [&](Fault& f) {
    f.done = true;
    if (f.recovery < 0) ++summary.neverBack;
    else summary.recoveries.push_back(f.recovery);
    if (f.recovery < 0 || f.recovery > kRecoveryGoalSeconds) ++summary.overGoal;
    PrintFault(f, tiles[f.camera].name);
  };
  Clock::time_point lastPump = Clock::now();
  for (int minute = 1; minute <= static_cast<int>(minutes); ++minute) {
    const Clock::time_point end = start + std::chrono::minutes(minute);
    orvo::test::PumpUntil(
        [&] {
          // A UI thread held by one message delays every tile's picture.
          const double held = std::chrono::duration<double>(Clock::now() - lastPump).count();
          if (held > kHeldReportSeconds) {
            std::printf("ui     the UI thread was held %.1f s\n", held);
            ++summary.uiHolds;
          }
          lastPump = Clock::now();
          for (Tile& tile : tiles) tile.Sample();
          while (reader.Next(line)) {
            char kind[16] = {};
            int camera = 0;
            double outage = 0;
            long long backNs = 0;
            if (std::sscanf(line.c_str(), "FAULT %d %15s %lf", &camera, kind, &outage) == 3) {
              if (open[camera] >= 0 && !faults[open[camera]].done) finish(faults[open[camera]]);  // never came back
              Fault f;
              f.camera = camera, f.kind = kind, f.outage = outage, f.shownAtStart = tiles[camera].total;
              open[camera] = static_cast<int>(faults.size());
              faults.push_back(f);
            } else if (std::sscanf(line.c_str(), "BACK %d %lld", &camera, &backNs) == 2 && open[camera] >= 0) {
              Fault& f = faults[open[camera]];
              f.returned = true;
              f.back = Clock::time_point(std::chrono::nanoseconds(backNs));
              f.shownAtBack = tiles[camera].total;
            }
          }
          const Clock::time_point now = Clock::now();
          for (Fault& f : faults) {
            if (f.done || !f.returned) continue;
            if (tiles[f.camera].total > f.shownAtBack) {
              f.recovery = std::chrono::duration<double>(now - f.back).count();
              finish(f);
            } else if (now - f.back > std::chrono::duration<double>(kGiveUpSeconds)) {
              finish(f);
            }
          }
          return Clock::now() >= end;
        },
        std::chrono::hours(24));
    const ProcessFigures figures = ReadProcessFigures();
    perMinute.push_back(figures);
    uint64_t shown = 0;
    for (const Tile& tile : tiles) shown += tile.total;
    std::printf("%6d %12.1f %8.1f %8d %12d %16llu %8zu\n", minute, figures.residentMb, figures.heapMb, figures.threads,
                figures.descriptors,
                static_cast<unsigned long long>(shown - shownBefore), faults.size());
    std::fflush(stdout);
    shownBefore = shown;
  }
  rig.page->SendMessage(WM_STOP_ALL_TILES);

  // After the first minute.
  std::vector<double> resident, heap, threads, descriptors;
  for (std::size_t m = 1; m < perMinute.size(); ++m) {
    resident.push_back(perMinute[m].residentMb);
    heap.push_back(perMinute[m].heapMb);
    threads.push_back(perMinute[m].threads);
    descriptors.push_back(perMinute[m].descriptors);
  }
  const auto range = [](const std::vector<double>& v) {
    return v.empty() ? std::pair<double, double>{0, 0}
                     : std::pair<double, double>{*std::min_element(v.begin(), v.end()),
                                                 *std::max_element(v.begin(), v.end())};
  };
  std::sort(summary.recoveries.begin(), summary.recoveries.end());
  const auto at = [&](double p) {
    return summary.recoveries.empty()
               ? 0.0
               : summary.recoveries[static_cast<std::size_t>(p * static_cast<double>(summary.recoveries.size() - 1))];
  };
  int pending = 0;
  for (const Fault& f : faults) pending += f.done ? 0 : 1;
  std::printf("\nafter the first minute (goal: flat, memory slope under 1 MB per minute):\n");
  std::printf("  resident memory %.1f .. %.1f MB, slope %+.2f MB per minute\n", range(resident).first,
              range(resident).second, Slope(resident));
  std::printf("  heap in use %.1f .. %.1f MB, slope %+.2f MB per minute\n", range(heap).first, range(heap).second,
              Slope(heap));
  std::printf("  threads %.0f .. %.0f, slope %+.2f per minute\n", range(threads).first, range(threads).second,
              Slope(threads));
  std::printf("  descriptors %.0f .. %.0f, slope %+.2f per minute\n", range(descriptors).first,
              range(descriptors).second, Slope(descriptors));
  std::printf("faults: %zu (%d still running at the end); back: %zu, median %.2f s, 90th %.2f s, longest %.2f s; "
              "never back: %d; over %.0f s: %d\nUI thread held over %.0f s: %d times\n",
              faults.size(), pending, summary.recoveries.size(), at(0.5), at(0.9), at(1.0), summary.neverBack,
              kRecoveryGoalSeconds, summary.overGoal, kHeldReportSeconds, summary.uiHolds);
  std::fflush(stdout);
  return summary.overGoal == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  TuneAllocator();  // as the player's own main does
  double minutes = 10;
  if (!orvo::bench::NumberOption(argc, argv, "--minutes", 1, minutes, "soak [--minutes M (default 10)]")) return 2;
  orvo::bench::PeerProcess cameras;
  if (!cameras.Start(&orvo::bench::RunSoakCameras)) return 1;

  const int result = orvo::bench::RunHeadlessPlayer(argc, argv, [&] {
    std::printf("soak: 16 cameras (13 HTTP, 2 relay, 1 RTSP), %.0f minutes, a fault every 6 s\n", minutes);
    return RunPlayer(cameras.events, cameras.control, minutes);
  });
  cameras.End();
  return result;
}
