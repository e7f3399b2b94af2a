#include "platform/media/umc/internal/h264_codec_reuse.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
}

#include <atomic>
#include <cstring>
#include <utility>

#include "platform/media/ffmpeg_log.h"

namespace UMC::detail {
namespace {

std::atomic<long> g_opened{0};
std::atomic<long> g_alive{0};

void Free(OpenedCodec& codec) {
  if (codec.context) --g_alive;
  avcodec_free_context(&codec.context);
  codec = OpenedCodec();
}

// The context a thread's last decoder gave back, freed with the thread.
struct Parked {
  OpenedCodec codec;
  ~Parked() { Free(codec); }
};
thread_local Parked t_parked;

OpenedCodec Open(CodecSettings settings) {
  orvo::platform::RouteFfmpegLog();
  OpenedCodec codec;
  const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
  AVCodecContext* context = h264 ? avcodec_alloc_context3(h264) : nullptr;
  if (!context) return codec;
  context->extradata = static_cast<uint8_t*>(av_mallocz(settings.extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
  if (context->extradata) {
    std::memcpy(context->extradata, settings.extradata.data(), settings.extradata.size());
    context->extradata_size = static_cast<int>(settings.extradata.size());
  }
  // Frame threads would hold pictures back; slices decode in parallel
  // without delay, and low-delay output hands each picture out at once.
  context->thread_type = FF_THREAD_SLICE;
  context->thread_count = settings.threadCount;
  context->flags |= AV_CODEC_FLAG_LOW_DELAY;
  if (avcodec_open2(context, h264, nullptr) < 0) {
    avcodec_free_context(&context);
    return codec;
  }
  ++g_opened;
  ++g_alive;
  codec.context = context;
  codec.settings = std::move(settings);
  codec.openedReorderDelay = context->has_b_frames;
  return codec;
}

}  // namespace

OpenedCodec OpenH264Codec(CodecSettings settings) {
  OpenedCodec& parked = t_parked.codec;
  if (parked.context && parked.settings == settings) return std::exchange(parked, OpenedCodec());
  Free(parked);
  return Open(std::move(settings));
}

void CloseH264Codec(OpenedCodec& codec, bool park) {
  if (!codec.context || !park) {
    Free(codec);
    return;
  }
  // Forget every picture and reference, and the picture delay the stream
  // may have grown, so the next stream starts as on a fresh context. The
  // pictures handed out stay valid: their buffers are counted references.
  avcodec_flush_buffers(codec.context);
  codec.context->has_b_frames = codec.openedReorderDelay;
  Free(t_parked.codec);
  t_parked.codec = std::exchange(codec, OpenedCodec());
}

long H264CodecsOpenedForTesting() { return g_opened.load(); }
long H264CodecsAliveForTesting() { return g_alive.load(); }

}  // namespace UMC::detail
