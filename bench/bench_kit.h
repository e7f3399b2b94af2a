// What the live-video benchmarks share: CPU and wall clocks, textured
// H.264 streams made at run time, and bare libavcodec decoding of them with
// the video kit's codec settings (the yardstick of the whole path).
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "peers/h264_test_encoder.h"

namespace orvo::bench {

using orvo::test::AccessUnit;

constexpr int kDecodeThreads = 2;  // as the decode loops ask

inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

inline double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A moving picture with texture, different for every stream, so that the
// streams cost what camera pictures cost.
inline orvo::test::PaintFrame MovingScene(int seed) {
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
        const int value =
            110 + columns[static_cast<size_t>(x)] + rows[static_cast<size_t>(y)] + static_cast<int>((noise >> 28) & 7);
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

// The encoder runs one thread per stream, so the streams are made side by
// side; the measurements start after all of them are done.
inline std::vector<std::vector<AccessUnit>> MakeStreams(int count, int width, int height, int fps, int seconds) {
  std::vector<std::vector<AccessUnit>> streams(static_cast<size_t>(count));
  const int workers = std::max(1, std::min<int>(count, static_cast<int>(std::thread::hardware_concurrency())));
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      for (int i = w; i < count; i += workers) {
        orvo::test::EncoderOptions options;
        options.width = width;
        options.height = height;
        options.fps = fps;
        options.frames = fps * seconds;
        options.preset = "veryfast";
        streams[static_cast<size_t>(i)] = orvo::test::EncodeH264(options, MovingScene(i));
      }
    });
  for (std::thread& t : threads) t.join();
  return streams;
}

// The 16 streams in a file: for each stream its unit count, for each unit
// its size and bytes (native byte order: the file only serves later runs
// here). Loading fails unless every stream has `unitsEach` units.
inline bool LoadStreams(const std::string& path, uint32_t unitsEach, std::vector<std::vector<AccessUnit>>* streams) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bool ok = true;
  streams->assign(16, {});
  for (auto& stream : *streams) {
    uint32_t units = 0;
    ok = ok && std::fread(&units, sizeof units, 1, file) == 1 && units == unitsEach;
    for (uint32_t u = 0; ok && u < units; ++u) {
      uint32_t size = 0;
      ok = std::fread(&size, sizeof size, 1, file) == 1 && size < (1u << 26);
      if (!ok) break;
      stream.emplace_back(size);
      ok = std::fread(stream.back().data(), 1, size, file) == size;
    }
  }
  std::fclose(file);
  return ok;
}

inline void SaveStreams(const std::string& path, const std::vector<std::vector<AccessUnit>>& streams) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  for (const auto& stream : streams) {
    const auto units = static_cast<uint32_t>(stream.size());
    std::fwrite(&units, sizeof units, 1, file);
    for (const AccessUnit& unit : stream) {
      const auto size = static_cast<uint32_t>(unit.size());
      std::fwrite(&size, sizeof size, 1, file);
      std::fwrite(unit.data(), 1, size, file);
    }
  }
  std::fclose(file);
}

// An H.264 decoder with the kit's codec settings.
inline AVCodecContext* OpenKitDecoder() {
  const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
  AVCodecContext* c = avcodec_alloc_context3(h264);
  c->thread_type = FF_THREAD_SLICE;
  c->thread_count = kDecodeThreads;
  c->flags |= AV_CODEC_FLAG_LOW_DELAY;
  avcodec_open2(c, h264, nullptr);
  return c;
}

// Decodes one unit; returns the pictures it gave.
inline long DecodeUnit(AVCodecContext* codec, const AccessUnit& unit, AVPacket* packet, AVFrame* frame) {
  av_new_packet(packet, static_cast<int>(unit.size()));
  std::memcpy(packet->data, unit.data(), unit.size());
  avcodec_send_packet(codec, packet);
  av_packet_unref(packet);
  long pictures = 0;
  while (avcodec_receive_frame(codec, frame) == 0) ++pictures;
  return pictures;
}

// (a): libavcodec alone, with the kit's codec settings.
class BareDecoding {
 public:
  BareDecoding(const std::vector<std::vector<AccessUnit>>& streams, int tiles) : streams_(streams) {
    for (int t = 0; t < tiles; ++t) codecs_.push_back(OpenKitDecoder());
  }
  ~BareDecoding() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    for (AVCodecContext* c : codecs_) avcodec_free_context(&c);
  }
  BareDecoding(const BareDecoding&) = delete;
  BareDecoding& operator=(const BareDecoding&) = delete;

  // Units [first, last) of every stream.
  void Run(size_t first, size_t last) {
    for (size_t n = first; n < last; ++n) {
      for (size_t t = 0; t < codecs_.size(); ++t) {
        frames += DecodeUnit(codecs_[t], streams_[t][n], packet_, frame_);
      }
    }
  }
  long frames = 0;

 private:
  const std::vector<std::vector<AccessUnit>>& streams_;
  std::vector<AVCodecContext*> codecs_;
  AVPacket* packet_ = av_packet_alloc();
  AVFrame* frame_ = av_frame_alloc();
};

// The same decoding at the cameras' pace: each stream on its own thread,
// one picture every `gap`, the threads' phases spread over one gap, one
// pass over every stream. Against `BareDecoding` (one thread, never idle)
// it shows what decoding alone costs when threads wake for each picture
// on a machine that runs other work between: cold caches and wake-ups,
// which no view can avoid. CPU seconds per picture.
inline double PacedDecodingCpuPerPicture(const std::vector<std::vector<AccessUnit>>& streams, int tiles,
                                         std::chrono::microseconds gap) {
  std::vector<AVCodecContext*> codecs;
  for (int t = 0; t < tiles; ++t) codecs.push_back(OpenKitDecoder());
  std::vector<long> pictures(static_cast<size_t>(tiles), 0);
  const auto start = std::chrono::steady_clock::now() + gap;
  const double cpu0 = CpuSeconds();
  std::vector<std::thread> threads;
  for (int t = 0; t < tiles; ++t)
    threads.emplace_back([&, t] {
      AVPacket* packet = av_packet_alloc();
      AVFrame* frame = av_frame_alloc();
      auto next = start + gap * t / tiles;
      for (const AccessUnit& unit : streams[static_cast<size_t>(t)]) {
        std::this_thread::sleep_until(next);  // the camera's pace
        next += gap;
        pictures[static_cast<size_t>(t)] += DecodeUnit(codecs[static_cast<size_t>(t)], unit, packet, frame);
      }
      av_frame_free(&frame);
      av_packet_free(&packet);
    });
  for (std::thread& thread : threads) thread.join();
  const double cpu = CpuSeconds() - cpu0;
  for (AVCodecContext* c : codecs) avcodec_free_context(&c);
  long total = 0;
  for (long p : pictures) total += p;
  return total ? cpu / static_cast<double>(total) : 0;
}

}  // namespace orvo::bench
