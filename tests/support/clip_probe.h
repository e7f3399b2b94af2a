// What libavformat reads back from a written clip: the first video stream's
// codec, its packet count and its duration, how many pictures decode and
// the colour of the first one's top-left pixel.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace orvo::test {

// Left at these defaults, opened false, when the file won't open, has no stream info or no video
// stream.
struct ClipInfo {
  bool opened = false;
  AVCodecID codec = AV_CODEC_ID_NONE;
  int packets = 0;
  int decodedPictures = 0;
  double seconds = 0;  // the stream's duration (the container's when the stream has none)
  int width = 0;
  int height = 0;
  uint8_t firstPictureTopLeft[3] = {};  // R G B of the first decoded picture
};

// Every packet of the chosen stream is counted, even when no decoder opens; then decodedPictures
// stays 0.
inline ClipInfo ProbeClip(const std::string& path) {
  ClipInfo info;
  AVFormatContext* context = nullptr;
  if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) return info;
  if (avformat_find_stream_info(context, nullptr) < 0) {
    avformat_close_input(&context);
    return info;
  }
  const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    avformat_close_input(&context);
    return info;
  }
  info.opened = true;
  AVStream* stream = context->streams[index];
  info.codec = stream->codecpar->codec_id;
  info.width = stream->codecpar->width;
  info.height = stream->codecpar->height;
  // Stream duration is in time_base ticks, e.g. 90000 ticks at 1/90000 give 1.0 s; the container's
  // is in AV_TIME_BASE units.
  if (stream->duration != AV_NOPTS_VALUE) {
    info.seconds = stream->duration * av_q2d(stream->time_base);
  } else if (context->duration != AV_NOPTS_VALUE) {
    info.seconds = context->duration / double(AV_TIME_BASE);
  }
  const AVCodec* decoder = avcodec_find_decoder(info.codec);
  AVCodecContext* codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
  if (codec) {
    avcodec_parameters_to_context(codec, stream->codecpar);
    // A failed open frees the context and leaves codec null, so sending and draining are skipped.
    if (avcodec_open2(codec, decoder, nullptr) < 0) avcodec_free_context(&codec);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto drain = [&] {
    while (codec && avcodec_receive_frame(codec, frame) == 0) {
      // The post-increment makes only the first picture go through conversion.
      if (info.decodedPictures++ == 0) {
        SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                            frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
        // Packed rows of width*3 bytes match the stride; without a scaler the buffer stays zero
        // and the pixel reads 0, 0, 0.
        std::vector<uint8_t> rgb(frame->width * frame->height * 3);
        uint8_t* planes[1] = {rgb.data()};
        const int strides[1] = {frame->width * 3};
        if (scaler) sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        sws_freeContext(scaler);
        std::copy(rgb.begin(), rgb.begin() + 3, info.firstPictureTopLeft);
      }
    }
  };
  while (av_read_frame(context, packet) >= 0) {
    // Packets of other streams are released without being counted.
    if (packet->stream_index == index) {
      ++info.packets;
      if (codec) avcodec_send_packet(codec, packet);
      drain();
    }
    av_packet_unref(packet);
  }
  // The null packet flushes the decoder so pictures it still holds come out in the last drain.
  if (codec) avcodec_send_packet(codec, nullptr);
  drain();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&context);
  return info;
}

}  // namespace orvo::test
