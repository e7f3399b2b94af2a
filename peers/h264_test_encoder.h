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
  bool zeroLatency = false;
};

// An encoder that takes pictures one at a time. With `zeroLatency` every
// picture comes out as soon as it goes in (no look-ahead), as a live camera
// sends it.
class H264Encoder {
 public:
  explicit H264Encoder(const EncoderOptions& options) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) throw std::runtime_error("libx264 is not available");
    ctx_ = avcodec_alloc_context3(codec);
    ctx_->width = options.width;
    ctx_->height = options.height;
    ctx_->time_base = AVRational{1, options.fps};
    ctx_->framerate = AVRational{options.fps, 1};
    ctx_->pix_fmt = options.format;
    ctx_->color_range = options.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    ctx_->gop_size = options.gop;
    ctx_->max_b_frames = 0;
    ctx_->thread_count = 1;
    av_opt_set(ctx_->priv_data, "preset", options.preset, 0);
    if (options.zeroLatency) av_opt_set(ctx_->priv_data, "tune", "zerolatency", 0);
    av_opt_set(ctx_->priv_data, "x264-params", "bframes=0:scenecut=0", 0);
    if (avcodec_open2(ctx_, codec, nullptr) < 0) {
      avcodec_free_context(&ctx_);
      throw std::runtime_error("libx264 does not open");
    }
    frame_ = av_frame_alloc();
    frame_->format = options.format;
    frame_->width = options.width;
    frame_->height = options.height;
    frame_->color_range = ctx_->color_range;
    av_frame_get_buffer(frame_, 0);
    packet_ = av_packet_alloc();
  }
  ~H264Encoder() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&ctx_);
  }
  H264Encoder(const H264Encoder&) = delete;
  H264Encoder& operator=(const H264Encoder&) = delete;

  // Paints the next picture and appends what the encoder gives back.
  void Encode(const PaintFrame& paint, std::vector<AccessUnit>& units) {
    av_frame_make_writable(frame_);
    paint(frame_, static_cast<int>(next_));
    frame_->pts = next_++;
    avcodec_send_frame(ctx_, frame_);
    Drain(units);
  }
  // The pictures still inside the encoder.
  void Flush(std::vector<AccessUnit>& units) {
    avcodec_send_frame(ctx_, nullptr);
    Drain(units);
  }

 private:
  void Drain(std::vector<AccessUnit>& units) {
    while (avcodec_receive_packet(ctx_, packet_) == 0) {
      units.emplace_back(packet_->data, packet_->data + packet_->size);
      av_packet_unref(packet_);
    }
  }

  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int64_t next_ = 0;
};

inline std::vector<AccessUnit> EncodeH264(const EncoderOptions& options, const PaintFrame& paint) {
  H264Encoder encoder(options);
  std::vector<AccessUnit> units;
  for (int i = 0; i < options.frames; ++i) encoder.Encode(paint, units);
  encoder.Flush(units);
  return units;
}

// Fills every plane of a planar YUV picture with one colour.
inline PaintFrame SolidColour(uint8_t y, uint8_t u, uint8_t v) {
  return [=](AVFrame* frame, int) {
    const uint8_t values[3] = {y, u, v};
    for (int p = 0; p < 3; ++p) {
      const int rows =
          p == 0 ? frame->height
                 : AV_CEIL_RSHIFT(frame->height,
                                  frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P ? 1 : 0);
      for (int r = 0; r < rows; ++r)
        std::fill_n(frame->data[p] + r * frame->linesize[p], frame->linesize[p], values[p]);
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
