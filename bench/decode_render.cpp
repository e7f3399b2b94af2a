// Decode-and-draw cost of the live view: CPU time per picture of (a) bare
// libavcodec decoding and (b) the whole path of the video kit (decoder ->
// renderer surface -> blit into the tile's window picture with overlays),
// for 1, 4 and 16 streams of 1280 x 720 at 25 fps made at run time.
#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "player/liveview/iva_metadata_store.h"
#include "tests/platform/media/h264_test_encoder.h"
#include "tests/player/liveview/render_rig.h"

namespace {

using orvo::test::AccessUnit;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFps = 25;
constexpr int kSeconds = 3;
constexpr int kDecodeThreads = 2;  // as the decode loops ask
// The view area holding the tiles: 16 tiles of 250 x 188.
constexpr int kAreaWidth = 1000;
constexpr int kAreaHeight = 752;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A moving picture with texture, different for every stream, so that the
// streams cost what camera pictures cost.
orvo::test::PaintFrame MovingScene(int seed) {
  return [seed](AVFrame* frame, int index) {
    std::vector<int> columns(static_cast<size_t>(frame->width)), rows(static_cast<size_t>(frame->height));
    for (int x = 0; x < frame->width; ++x)
      columns[static_cast<size_t>(x)] = static_cast<int>(64 * std::sin((x + index * 6 + seed * 40) * 0.02));
    for (int y = 0; y < frame->height; ++y)
      rows[static_cast<size_t>(y)] = static_cast<int>(48 * std::cos((y - index * 3) * 0.03));
    uint32_t noise = static_cast<uint32_t>(seed * 7919 + index * 104729);
    for (int y = 0; y < frame->height; ++y) {
      uint8_t* row = frame->data[0] + y * frame->linesize[0];
      for (int x = 0; x < frame->width; ++x) {
        noise = noise * 1664525u + 1013904223u;
        const int value = 110 + columns[static_cast<size_t>(x)] + rows[static_cast<size_t>(y)] +
                          static_cast<int>((noise >> 28) & 7);
        row[x] = static_cast<uint8_t>(std::clamp(value, 16, 235));
      }
    }
    for (int p = 1; p < 3; ++p)
      for (int y = 0; y < frame->height / 2; ++y)
        for (int x = 0; x < frame->width / 2; ++x)
          frame->data[p][y * frame->linesize[p] + x] =
              static_cast<uint8_t>(128 + ((x + y + index * 2 + seed * 11 + p * 50) % 64) - 32);
  };
}

std::vector<std::vector<AccessUnit>> MakeStreams(int count) {
  std::vector<std::vector<AccessUnit>> streams;
  for (int i = 0; i < count; ++i) {
    orvo::test::EncoderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.fps = kFps;
    options.frames = kFps * kSeconds;
    options.preset = "veryfast";
    streams.push_back(orvo::test::EncodeH264(options, MovingScene(i)));
  }
  return streams;
}

// (a): libavcodec alone, with the kit's codec settings.
double BareDecodeCpuPerFrame(const std::vector<std::vector<AccessUnit>>& streams, int tiles) {
  std::vector<AVCodecContext*> codecs;
  const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
  for (int t = 0; t < tiles; ++t) {
    AVCodecContext* c = avcodec_alloc_context3(h264);
    c->thread_type = FF_THREAD_SLICE;
    c->thread_count = kDecodeThreads;
    c->flags |= AV_CODEC_FLAG_LOW_DELAY;
    avcodec_open2(c, h264, nullptr);
    codecs.push_back(c);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  long frames = 0;
  const double start = CpuSeconds();
  for (size_t n = 0; n < streams[0].size(); ++n) {
    for (int t = 0; t < tiles; ++t) {
      const AccessUnit& unit = streams[t][n];
      av_new_packet(packet, static_cast<int>(unit.size()));
      std::memcpy(packet->data, unit.data(), unit.size());
      avcodec_send_packet(codecs[t], packet);
      av_packet_unref(packet);
      while (avcodec_receive_frame(codecs[t], frame) == 0) ++frames;
    }
  }
  const double cpu = CpuSeconds() - start;
  av_frame_free(&frame);
  av_packet_free(&packet);
  for (AVCodecContext* c : codecs) avcodec_free_context(&c);
  return cpu / static_cast<double>(frames);
}

struct PathFigures {
  double cpuPerFrame = 0;
  double decodeShare = 0;     // GetFrame, with the copy into the surface
  double conversionShare = 0; // of which the post-processing stage
  double renderShare = 0;     // RenderFrame: blit, overlays, final copy
};

// (b): the kit's whole path, one view window per tile.
PathFigures FullPathCpuPerFrame(const std::vector<std::vector<AccessUnit>>& streams, int tiles) {
  const int columns = static_cast<int>(std::lround(std::sqrt(tiles)));
  const int tileWidth = kAreaWidth / columns;
  const int tileHeight = kAreaHeight / columns;
  std::vector<std::unique_ptr<orvo::test::RenderRig>> rigs;
  IvaMetadataStore store;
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
  store.ReplaceWithReport(report);

  for (int t = 0; t < tiles; ++t) {
    auto rig = std::make_unique<orvo::test::RenderRig>(tileWidth, tileHeight);
    if (rig->SetUp(streams[t][0]) != UMC::kStatusOk) std::abort();
    rig->renderer.SetOverlayFlag(1, 1);
    rig->renderer.SetOverlayFlag(2, 1);
    rig->renderer.SetTextLine(0, L"Camera 01");
    rig->renderer.SetTextLine(2, L"1,843,200 bps, 25 fps");
    rig->renderer.SetSelected(t == 0 ? 1 : 0);
    rig->renderer.SetAnalyticsStore(&store);
    rigs.push_back(std::move(rig));
  }
  double decodeWall = 0, renderWall = 0;
  long frames = 0;
  const double start = CpuSeconds();
  for (size_t n = 0; n < streams[0].size(); ++n) {
    for (int t = 0; t < tiles; ++t) {
      orvo::test::RenderRig& rig = *rigs[t];
      rig.Put(streams[t][n]);
      if (rig.renderer.LockInputBuffer(&rig.output) != UMC::kStatusOk) std::abort();
      const double d0 = WallSeconds();
      const UMC::Status status = rig.decoder->GetFrame(&rig.input, &rig.output);
      decodeWall += WallSeconds() - d0;
      rig.renderer.UnLockInputBuffer(&rig.output);
      if (status != UMC::kStatusOk) continue;
      double time;
      rig.renderer.GetRenderFrame(&time);
      const double r0 = WallSeconds();
      if (rig.renderer.RenderFrame(1) != UMC::kStatusOk) std::abort();
      renderWall += WallSeconds() - r0;
      ++frames;
    }
  }
  PathFigures figures;
  const double cpu = CpuSeconds() - start;
  double conversion = 0;
  for (auto& rig : rigs) conversion += rig->converter.ConversionSeconds();
  const double total = decodeWall + renderWall;
  figures.cpuPerFrame = cpu / static_cast<double>(frames);
  figures.decodeShare = decodeWall / total;
  figures.conversionShare = conversion / total;
  figures.renderShare = renderWall / total;
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  av_log_set_level(AV_LOG_ERROR);
  std::printf("making 16 streams of %dx%d, %d fps, %d s each...\n", kWidth, kHeight, kFps, kSeconds);
  const auto streams = MakeStreams(16);
  std::printf("%6s %10s %14s %18s %8s   %s\n", "tiles", "tile", "(a) decode", "(b) decode+draw", "b/a",
              "(b) wall time: decode [conversion] / render");
  for (int tiles : {1, 4, 16}) {
    const double bare = BareDecodeCpuPerFrame(streams, tiles);
    const PathFigures path = FullPathCpuPerFrame(streams, tiles);
    const int columns = static_cast<int>(std::lround(std::sqrt(tiles)));
    char tile[32];
    std::snprintf(tile, sizeof(tile), "%dx%d", kAreaWidth / columns, kAreaHeight / columns);
    std::printf("%6d %10s %11.0f us %15.0f us %8.3f   %4.1f%% [%4.1f%%] / %4.1f%%\n", tiles, tile, bare * 1e6,
                path.cpuPerFrame * 1e6, path.cpuPerFrame / bare, path.decodeShare * 100, path.conversionShare * 100,
                path.renderShare * 100);
  }
  return 0;
}
