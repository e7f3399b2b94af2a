// Decode-and-draw cost of the live view: CPU time per picture of (a) bare
// libavcodec decoding and (b) the whole path of the video kit (decoder ->
// renderer surface -> blit into the tile's window picture with overlays),
// for 1, 4 and 16 streams of 1280 x 720 at 25 fps made at run time.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_kit.h"
#include "peers/h264_test_encoder.h"
#include "platform/ui/window/surface.h"
#include "player/video/iva_metadata_store.h"
#include "rigs/render_rig.h"

namespace {

using orvo::bench::BareDecoding;
using orvo::bench::CpuSeconds;
using orvo::bench::WallSeconds;
using orvo::test::AccessUnit;

// With kSeconds this fixes the unit count per stream that LoadStreams demands: 25 × 3 = 75; kFps
// is also the chunk size in Measure.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFps = 25;
constexpr int kSeconds = 3;
// The view area holding the tiles: 16 tiles of 250 x 188.
constexpr int kAreaWidth = 1000;
// Gives 1000 × 752 for one tile, 500 × 376 for four and 250 × 188 for sixteen.
constexpr int kAreaHeight = 752;

// (b): the kit's whole path, one view window per tile.
class FullPath {
 public:
  // streams_ keeps a reference, so the streams must outlive this object.
  FullPath(const std::vector<std::vector<AccessUnit>>& streams, int tiles) : streams_(streams) {
    // ParseOptions admits only square counts, so this is exact: 16 gives 4 columns of 250 × 188.
    const int columns = static_cast<int>(std::lround(std::sqrt(tiles)));
    // One analytics report shared by every tile: two equal boxes at left 20000 and 40000, in and
    // out counts and a crossing line, so each render draws the overlays.
    IvaReport report;
    IvaObject person;
    person.bBoxLeftCol = 20000;
    person.bBoxTopCol = 15000;
    person.bBoxWidth = 8000;
    person.bBoxHeight = 20000;
    std::wcscpy(person.distance, L"12");
    report.objects = {person, person};
    report.objects[1].bBoxLeftCol = 40000;
    report.in = 3;
    report.out = 5;
    report.lineCrossStartX = 10000;
    report.lineCrossStartY = 40000;
    report.lineCrossEndX = 55000;
    report.lineCrossEndY = 42000;
    // The store is filled before any renderer is given a pointer to it.
    store_.ReplaceWithReport(report);
    for (int t = 0; t < tiles; ++t) {
      auto rig = std::make_unique<orvo::test::RenderRig>(kAreaWidth / columns, kAreaHeight / columns);
      // A tile that cannot be set up aborts the run rather than leaving a partial figure.
      if (rig->SetUp(streams[t][0]) != UMC::kStatusOk) std::abort();
      rig->renderer.SetOverlayFlag(1, 1);
      rig->renderer.SetOverlayFlag(2, 1);
      rig->renderer.SetTextLine(0, L"Camera 01");
      rig->renderer.SetTextLine(2, L"1,843,200 bps, 25 fps");
      // Only the first tile is drawn as selected.
      rig->renderer.SetSelected(t == 0 ? 1 : 0);
      rig->renderer.SetAnalyticsStore(&store_);
      rigs_.push_back(std::move(rig));
    }
  }

  // Units [first, last) of every stream.
  void Run(size_t first, size_t last) {
    // Unit n of every tile before unit n + 1, the same order as BareDecoding::Run.
    for (size_t n = first; n < last; ++n) {
      for (size_t t = 0; t < rigs_.size(); ++t) {
        orvo::test::RenderRig& rig = *rigs_[t];
        rig.Put(streams_[t][n]);
        // The renderer's input buffer is locked around GetFrame so the decoder writes into it; it
        // is unlocked whatever the decode returned.
        if (rig.renderer.LockInputBuffer(&rig.output) != UMC::kStatusOk) std::abort();
        const double d0 = WallSeconds();
        const UMC::Status status = rig.decoder->GetFrame(&rig.input, &rig.output);
        decodeWall += WallSeconds() - d0;
        rig.renderer.UnLockInputBuffer(&rig.output);
        // A decode that gives no picture is neither rendered nor counted, so frames counts drawn
        // pictures only.
        if (status != UMC::kStatusOk) continue;
        double time;
        rig.renderer.GetRenderFrame(&time);
        // Only RenderFrame is timed; GetRenderFrame stays outside the timer.
        const double r0 = WallSeconds();
        if (rig.renderer.RenderFrame(1) != UMC::kStatusOk) std::abort();
        renderWall += WallSeconds() - r0;
        ++frames;
      }
    }
  }
  // Summed over all tiles, then set against the same wall total as the decode and render shares.
  double ConversionSeconds() const {
    double conversion = 0;
    for (const auto& rig : rigs_) conversion += rig->converter.ConversionSeconds();
    return conversion;
  }
  // Needs at least one tile; QImage::save picks the format from the file's suffix.
  void SaveFirstTile(const std::string& path) const {
    orvo::ui::SurfaceOf(rigs_[0]->hwnd())->Copy().save(QString::fromStdString(path));
  }
  long frames = 0;
  double decodeWall = 0;  // GetFrame, with the copy into the surface
  double renderWall = 0;  // RenderFrame: blit, overlays, final copy

 private:
  const std::vector<std::vector<AccessUnit>>& streams_;
  IvaMetadataStore store_;
  std::vector<std::unique_ptr<orvo::test::RenderRig>> rigs_;
};

// The three shares are fractions of (b)'s decodeWall + renderWall.
struct Figures {
  double bare = 0;         // (a) CPU per picture
  double path = 0;         // (b) CPU per picture
  double decodeShare = 0;  // of (b)'s wall time
  double conversionShare = 0;
  double renderShare = 0;
};

// A machine's speed wanders over seconds, so (a) and (b) run in turn, a
// second of every stream at a time, each side timed on its own; the
// first tile's window picture goes to `snapshot` when one is named.
Figures Measure(const std::vector<std::vector<AccessUnit>>& streams, int tiles, bool measureA, bool measureB,
                const std::string& snapshot) {
  // Both sides are built before any timing, so setup is left out of the CPU figures.
  std::unique_ptr<BareDecoding> bare = measureA ? std::make_unique<BareDecoding>(streams, tiles) : nullptr;
  std::unique_ptr<FullPath> path = measureB ? std::make_unique<FullPath>(streams, tiles) : nullptr;
  double bareCpu = 0, pathCpu = 0;
  // Chunks of kFps units, one second each: 75 units give three chunks of 25, and last clamps the
  // final one.
  for (size_t first = 0; first < streams[0].size(); first += kFps) {
    const size_t last = std::min(streams[0].size(), first + kFps);
    if (bare) {
      const double start = CpuSeconds();
      bare->Run(first, last);
      bareCpu += CpuSeconds() - start;
    }
    if (path) {
      const double start = CpuSeconds();
      path->Run(first, last);
      pathCpu += CpuSeconds() - start;
    }
  }
  Figures figures;
  if (bare) figures.bare = bareCpu / static_cast<double>(bare->frames);
  if (path) {
    figures.path = pathCpu / static_cast<double>(path->frames);
    // Decode and render wall times alone; time between them is not in the total.
    const double total = path->decodeWall + path->renderWall;
    figures.decodeShare = path->decodeWall / total;
    figures.conversionShare = path->ConversionSeconds() / total;
    figures.renderShare = path->renderWall / total;
    // Taken after the last unit; every Measure call overwrites the file, so the last count
    // measured wins.
    if (!snapshot.empty()) path->SaveFirstTile(snapshot);
  }
  return figures;
}

// Sorts a copy; an even count averages the middle two, e.g. {1, 3, 4, 9} gives 3.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Defaults: all three counts, one run each, both sides.
struct Options {
  std::vector<int> tiles{1, 4, 16};
  int repeat = 1;
  std::vector<std::string> parts{"a", "b"};
  std::string streamFile;
  std::string snapshot;
};

void Usage() {
  std::fprintf(stderr,
               "usage: decode_render [--tiles N[,N...]] [--repeat N] [--only a|b] [--streams FILE] [--snapshot PNG]\n"
               "  --tiles   tile counts to measure, each a square (default 1,4,16)\n"
               "  --repeat  measure each count N times; medians are printed\n"
               "  --only    measure one side alone (for a profiler)\n"
               "  --streams read the streams from FILE, or make them and write them there\n"
               "  --snapshot save the first tile's last picture (of the last count measured)\n");
}

// False on an unknown flag or a flag without its value; main then prints the usage.
bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each flag that takes a value consumes it with ++i.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--tiles" && value) {
      options->tiles.clear();
      // Parses a comma list such as "1,4,16"; a trailing comma ends the loop and is accepted.
      for (const char* p = value; *p;) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        const long root = std::lround(std::sqrt(static_cast<double>(n)));
        // Rejects non-numbers, counts outside 1..16 and non-squares: for 8 the root rounds to 3,
        // and 9 ≠ 8.
        if (end == p || n < 1 || n > 16 || root * root != n) return false;
        options->tiles.push_back(static_cast<int>(n));
        p = *end == ',' ? end + 1 : end;
        // After a number only a comma or the end may follow, so "4x" fails.
        if (*end && *end != ',') return false;
      }
      ++i;
    } else if (arg == "--repeat" && value) {
      // A value that is not a number gives 0 and is raised to 1.
      options->repeat = std::max(1, std::atoi(value));
      ++i;
    } else if (arg == "--snapshot" && value) {
      options->snapshot = value;
      ++i;
    } else if (arg == "--streams" && value) {
      options->streamFile = value;
      ++i;
    } else if (arg == "--only" && value && (std::string(value) == "a" || std::string(value) == "b")) {
      options->parts = {value};
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication exists, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    Usage();
    return 2;
  }
  const bool measureA = std::find(options.parts.begin(), options.parts.end(), "a") != options.parts.end();
  const bool measureB = std::find(options.parts.begin(), options.parts.end(), "b") != options.parts.end();
  // Silences libavcodec below errors so the table stays readable.
  av_log_set_level(AV_LOG_ERROR);
  std::vector<std::vector<AccessUnit>> streams;
  // A file with exactly 75 units per stream is used; otherwise the streams are made and, when a
  // file is named, written there for later runs.
  if (options.streamFile.empty() || !orvo::bench::LoadStreams(options.streamFile, kFps * kSeconds, &streams)) {
    std::printf("making 16 streams of %dx%d, %d fps, %d s each...\n", kWidth, kHeight, kFps, kSeconds);
    streams = orvo::bench::MakeStreams(16, kWidth, kHeight, kFps, kSeconds);
    if (!options.streamFile.empty()) orvo::bench::SaveStreams(options.streamFile, streams);
  }
  if (options.repeat > 1) std::printf("medians of %d runs\n", options.repeat);
  std::printf("%6s %10s %14s %18s %8s   %s\n", "tiles", "tile", "(a) decode", "(b) decode+draw", "b/a",
              "(b) wall time: decode [conversion] / render");
  for (int tiles : options.tiles) {
    std::vector<double> bare, path, decode, conversion, render;
    for (int r = 0; r < options.repeat; ++r) {
      // Each repeat builds fresh decoders and rigs through Measure.
      const Figures figures = Measure(streams, tiles, measureA, measureB, options.snapshot);
      bare.push_back(figures.bare);
      path.push_back(figures.path);
      decode.push_back(figures.decodeShare);
      conversion.push_back(figures.conversionShare);
      render.push_back(figures.renderShare);
    }
    // The same tile size as FullPath computes.
    const int columns = static_cast<int>(std::lround(std::sqrt(tiles)));
    char tile[32];
    std::snprintf(tile, sizeof(tile), "%dx%d", kAreaWidth / columns, kAreaHeight / columns);
    // A side not measured prints 0, and the ratio is 0 when a is 0.
    const double a = measureA ? Median(bare) : 0, b = measureB ? Median(path) : 0;
    // Seconds per picture times 1e6 gives microseconds.
    std::printf("%6d %10s %11.0f us %15.0f us %8.3f", tiles, tile, a * 1e6, b * 1e6, a > 0 ? b / a : 0.0);
    if (measureB)
      std::printf("   %4.1f%% [%4.1f%%] / %4.1f%%", Median(decode) * 100, Median(conversion) * 100,
                  Median(render) * 100);
    std::printf("\n");
  }
  return 0;
}
