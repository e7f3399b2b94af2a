#include "platform/media/umc/h264_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <deque>
#include <thread>

#include "platform/media/h264/annexb.h"
#include "platform/media/umc/internal/av_picture.h"
#include "platform/media/umc/internal/h264_codec_reuse.h"
#include "platform/media/umc/internal/h264_sps.h"

namespace UMC {

struct H264VideoDecoder::Impl {
  detail::OpenedCodec opened;
  AVCodecContext* codec() const { return opened.context; }
  std::thread::id openedOn;
  // A unit went to the codec since Init: only then does the codec's
  // picture size say more than the parameter sets (a context taken over
  // still knows the last stream's).
  bool fed = false;
  AVPacket* packet = nullptr;
  // A frame for the next picture the codec hands out: asking when it has
  // none (once per unit) then costs no allocation.
  AVFrame* spare = nullptr;
  std::deque<AVFrame*> held;  // decoded pictures not yet handed out
  VideoProcessing* postProcessing = nullptr;
  VideoProcessing ownConverter;
  detail::SpsInfo sps;

  Impl() {
    VideoProcessingParams convert;
    convert.conversion = 1;
    ownConverter.SetParams(&convert);
  }
  ~Impl() { Release(); }

  void DropHeld() {
    for (AVFrame* f : held) av_frame_free(&f);
    held.clear();
  }
  void Release() {
    DropHeld();
    av_packet_free(&packet);
    av_frame_free(&spare);
    // Kept for the thread's next decoder: the stream threads make theirs
    // again at every parameter-set record.
    detail::CloseH264Codec(opened, openedOn == std::this_thread::get_id());
    fed = false;
  }
  // Moves every picture the codec has ready into `held`.
  bool Collect() {
    while (true) {
      if (!spare) spare = av_frame_alloc();
      if (!spare) return false;
      const int r = avcodec_receive_frame(codec(), spare);
      if (r < 0) return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
      held.push_back(spare);
      spare = nullptr;
    }
  }
  // Puts a copy of the unit into `packet`, in the buffer of the last unit
  // when the codec has let go of it and it is large enough.
  bool Fill(const uint8_t* data, size_t size) {
    if (!packet->buf || !av_buffer_is_writable(packet->buf) ||
        static_cast<size_t>(packet->buf->size) < size + AV_INPUT_BUFFER_PADDING_SIZE) {
      av_packet_unref(packet);
      if (av_new_packet(packet, static_cast<int>(size)) < 0) return false;
    }
    packet->data = packet->buf->data;
    packet->size = static_cast<int>(size);
    std::memcpy(packet->data, data, size);
    std::memset(packet->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    return true;
  }
  Status Send(const uint8_t* data, size_t size);
  Status Deliver(MediaData* out);
};

Status H264VideoDecoder::Impl::Send(const uint8_t* data, size_t size) {
  if (!Fill(data, size)) return kStatusFailed;
  int r = avcodec_send_packet(codec(), packet);
  if (r == AVERROR(EAGAIN)) {
    if (!Collect()) return kStatusFailed;
    r = avcodec_send_packet(codec(), packet);
  }
  if (r < 0 && r != AVERROR_INVALIDDATA) return kStatusFailed;
  // A unit the codec rejects as invalid yields no picture; the stream goes
  // on with the next one, as with a unit that was lost.
  return Collect() ? kStatusOk : kStatusFailed;
}

Status H264VideoDecoder::Impl::Deliver(MediaData* out) {
  if (held.empty()) return kStatusNeedMoreData;
  // The picture's buffers stay shared: a renderer surface may keep them
  // in place of a copy.
  const std::shared_ptr<AVFrame> frame(held.front(), [](AVFrame* f) { av_frame_free(&f); });
  held.pop_front();
  VideoData picture;
  ColorFormat format;
  bool fullRange = false;
  Status status = kStatusUnsupportedFormat;
  if (detail::ColorFormatOf(frame->format, &format, &fullRange) &&
      picture.Init(frame->width, frame->height, format) == kStatusOk) {
    for (int i = 0; i < picture.GetNumPlanes(); ++i) {
      picture.SetPlanePointer(frame->data[i], i);
      picture.SetPlanePitch(frame->linesize[i], i);
    }
    picture.SetFullRange(fullRange || frame->color_range == AVCOL_RANGE_JPEG);
    picture.SetFrameType(frame->pict_type == AV_PICTURE_TYPE_I ? 1 : 2);
    picture.SetPlaneOwner(frame);
    VideoProcessing* stage = postProcessing ? postProcessing : &ownConverter;
    status = stage->GetFrame(&picture, out);
  }
  return status;
}

H264VideoDecoder::H264VideoDecoder() : impl_(std::make_unique<Impl>()) {}
H264VideoDecoder::~H264VideoDecoder() = default;

Status H264VideoDecoder::Init(BaseCodecParams* params) {
  auto* p = dynamic_cast<VideoDecoderParams*>(params);
  if (!p || !p->input || !p->input->GetDataPointer() || p->input->GetDataSize() == 0) return kStatusNullPointer;
  Close();

  // The parameter sets of the unit become the codec's Annex B extradata.
  std::vector<uint8_t> headers;
  bool haveSps = false;
  for (const detail::NalUnit& nal : detail::SplitAnnexB(p->input->GetDataPointer(), p->input->GetDataSize())) {
    if (nal.type == 7 && !haveSps) haveSps = detail::ParseSps(nal.data, nal.size, &impl_->sps);
    if (nal.type == 7 || nal.type == 8) {
      static const uint8_t kStartCode[] = {0, 0, 0, 1};
      headers.insert(headers.end(), kStartCode, kStartCode + 4);
      headers.insert(headers.end(), nal.data, nal.data + nal.size);
    }
  }
  if (!haveSps) return kStatusNeedMoreData;

  impl_->opened = detail::OpenH264Codec({std::move(headers), p->numThreads > 0 ? p->numThreads : 1});
  impl_->openedOn = std::this_thread::get_id();
  impl_->packet = av_packet_alloc();
  if (!impl_->codec() || !impl_->packet) {
    impl_->Release();
    return kStatusFailed;
  }
  impl_->postProcessing = p->postProcessing;
  return kStatusOk;
}

Status H264VideoDecoder::GetInfo(BaseCodecParams* params) {
  auto* p = dynamic_cast<VideoDecoderParams*>(params);
  if (!p) return kStatusNullPointer;
  if (!impl_->codec()) return kStatusNotInitialized;
  const detail::SpsInfo& sps = impl_->sps;
  p->info.streamType = kStreamTypeH264;
  // After a size change in the stream the codec knows better than the
  // first parameter set.
  const bool decoded = impl_->fed && impl_->codec()->width > 0 && impl_->codec()->height > 0;
  p->info.width = decoded ? impl_->codec()->width : sps.width;
  p->info.height = decoded ? impl_->codec()->height : sps.height;
  p->info.colorFormat = sps.chromaFormat == 0   ? GRAY
                        : sps.chromaFormat == 2 ? YUV422
                        : sps.chromaFormat == 3 ? YUV444
                                                : YUV420;
  p->info.frameRate = sps.frameRate > 0.0 ? sps.frameRate : 30.0;
  return kStatusOk;
}

Status H264VideoDecoder::GetFrame(MediaData* in, MediaData* out) {
  if (!impl_->codec()) return kStatusNotInitialized;
  if (!dynamic_cast<VideoData*>(out)) return kStatusNullPointer;
  if (!in) {
    // Drain, then accept new units again.
    if (impl_->held.empty()) {
      avcodec_send_packet(impl_->codec(), nullptr);
      impl_->Collect();
      avcodec_flush_buffers(impl_->codec());
    }
    return impl_->Deliver(out);
  }
  if (in->GetDataSize() > 0) {
    impl_->fed = true;
    const Status sent = impl_->Send(in->GetDataPointer(), in->GetDataSize());
    in->MoveDataPointer(in->GetDataSize());
    if (sent != kStatusOk) return sent;
  }
  return impl_->Deliver(out);
}

Status H264VideoDecoder::Close() {
  impl_->Release();
  impl_->postProcessing = nullptr;
  impl_->sps = detail::SpsInfo();
  return kStatusOk;
}

Status H264VideoDecoder::Reset() {
  if (!impl_->codec()) return kStatusNotInitialized;
  impl_->DropHeld();
  avcodec_flush_buffers(impl_->codec());
  return kStatusOk;
}

}  // namespace UMC
