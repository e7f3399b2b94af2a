// H.264 streams made at run time with libx264 through libavcodec, for the
// tests and the benchmark: Annex B access units, no B-frames, parameter
// sets in-band before every key frame.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace orvo::test {

using AccessUnit = std::vector<uint8_t>;

// Paints picture `index` into `frame` (planes of the stream's format).
using PaintFrame = std::function<void(AVFrame* frame, int index)>;

struct EncoderOptions {
  int width = 64;
  int height = 48;
  int fps = 25;
  int frames = 3;
  AVPixelFormat format = AV_PIX_FMT_YUV420P;
  bool fullRange = false;
  const char* preset = "ultrafast";
  int gop = 50;
};

inline std::vector<AccessUnit> EncodeH264(const EncoderOptions& options, const PaintFrame& paint) {
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (!codec) throw std::runtime_error("libx264 is not available");
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = options.width;
  ctx->height = options.height;
  ctx->time_base = AVRational{1, options.fps};
  ctx->framerate = AVRational{options.fps, 1};
  ctx->pix_fmt = options.format;
  ctx->color_range = options.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
  ctx->gop_size = options.gop;
  ctx->max_b_frames = 0;
  ctx->thread_count = 1;
  av_opt_set(ctx->priv_data, "preset", options.preset, 0);
  av_opt_set(ctx->priv_data, "x264-params", "bframes=0:scenecut=0", 0);
  if (avcodec_open2(ctx, codec, nullptr) < 0) throw std::runtime_error("libx264 does not open");

  std::vector<AccessUnit> units;
  AVFrame* frame = av_frame_alloc();
  frame->format = options.format;
  frame->width = options.width;
  frame->height = options.height;
  frame->color_range = ctx->color_range;
  av_frame_get_buffer(frame, 0);
  AVPacket* packet = av_packet_alloc();
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      units.emplace_back(packet->data, packet->data + packet->size);
      av_packet_unref(packet);
    }
  };
  for (int i = 0; i < options.frames; ++i) {
    av_frame_make_writable(frame);
    paint(frame, i);
    frame->pts = i;
    avcodec_send_frame(ctx, frame);
    drain();
  }
  avcodec_send_frame(ctx, nullptr);
  drain();
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  return units;
}

// Fills every plane of a planar YUV picture with one colour.
inline PaintFrame SolidColour(uint8_t y, uint8_t u, uint8_t v) {
  return [=](AVFrame* frame, int) {
    const uint8_t values[3] = {y, u, v};
    for (int p = 0; p < 3; ++p) {
      const int rows = p == 0 ? frame->height : AV_CEIL_RSHIFT(frame->height, frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P ? 1 : 0);
      for (int r = 0; r < rows; ++r) std::fill_n(frame->data[p] + r * frame->linesize[p], frame->linesize[p], values[p]);
    }
  };
}

// The unit's NAL types (after each start code).
inline std::vector<int> NalTypes(const AccessUnit& unit) {
  std::vector<int> types;
  for (size_t i = 0; i + 3 < unit.size(); ++i)
    if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 1) types.push_back(unit[i + 3] & 0x1F);
  return types;
}

// The parameter sets of a unit as a unit of their own (SPS then PPS).
inline AccessUnit ParameterSetsOf(const AccessUnit& unit) {
  AccessUnit out;
  std::vector<size_t> starts;
  for (size_t i = 0; i + 3 < unit.size(); ++i)
    if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 1) starts.push_back(i + 3);
  for (size_t k = 0; k < starts.size(); ++k) {
    const int type = unit[starts[k]] & 0x1F;
    if (type != 7 && type != 8) continue;
    size_t end = k + 1 < starts.size() ? starts[k + 1] - 3 : unit.size();
    while (end > starts[k] && unit[end - 1] == 0) --end;
    const uint8_t code[] = {0, 0, 0, 1};
    out.insert(out.end(), code, code + 4);
    out.insert(out.end(), unit.begin() + static_cast<long>(starts[k]), unit.begin() + static_cast<long>(end));
  }
  return out;
}

}  // namespace orvo::test
