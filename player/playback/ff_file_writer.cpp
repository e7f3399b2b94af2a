/*
 * Writes a clip through FFmpeg, or as raw video bytes when no container claims the file name. Open
 * and OpenNew both go through OpenOutput, which builds the streams from a private copy of the
 * parameters, writes the header and then the codec configuration as packets. Write turns
 * millisecond stamps into stream ticks and keeps decoding stamps rising. Close writes the trailer
 * and releases the I/O context, the stream and the descriptor, reporting any earlier failed write.
 * The hidden Muxer holds all FFmpeg state between these calls; Close clears it so the writer can
 * be opened again.
 */
#include "player/playback/ff_file_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/cstring.h"
#include "platform/base/diagnostics.h"
#include "platform/media/ffmpeg_log.h"

// The header's H.264 id is passed straight to FFmpeg as an AVCodecID, so it must equal FFmpeg's
// own value.
static_assert(kVideoCodecH264 == AV_CODEC_ID_H264);

struct FFFileWriter::Muxer {
  AVFormatContext* context = nullptr;
  AVStream* video = nullptr;
  AVStream* audio = nullptr;
  AVPacket* packet = nullptr;
  std::FILE* rawFile = nullptr;
  // The descriptor OpenNew created and the I/O context over it (null when
  // the muxer opened the file by name).
  int descriptor = -1;
  AVIOContext* ownIo = nullptr;
  bool headerWritten = false;
  // One frame of the codec time base the streams were asked for, so that a
  // packet whose time stamps do not advance still moves one frame on.
  AVRational videoFrame{1, 30};
  AVRational audioFrame{1, 44100};
  // The last decoding time stamp written per stream (its time base).
  int64_t lastVideoDts = AV_NOPTS_VALUE;
  int64_t lastAudioDts = AV_NOPTS_VALUE;
};

namespace {

void ReportFailure(const char* what, int error) {
  char text[128] = {};
  av_strerror(error, text, sizeof text);
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Clip writer",
                           (CString(what) + L": " + CString(text)).GetString());
}

// An absent or empty configuration is not an error; the buffer is zeroed and padded as FFmpeg
// requires for extradata.
bool CopyExtraData(AVCodecParameters* parameters, const BYTE* data, int32_t size) {
  if (!data || size < 1) return true;
  parameters->extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!parameters->extradata) return false;
  std::memcpy(parameters->extradata, data, size);
  parameters->extradata_size = size;
  return true;
}

// `param` is OpenOutput's private copy: the defaults filled in here reach OpenOutput's frame step,
// and the caller's parameters stay as given.
AVStream* AddStream(AVFormatContext* context, AVMediaType type, int32_t codecId, FileWriterOpenParam& param) {
  // With no audio stream, Write refuses every audio packet because muxer_->audio stays null.
  if (type == AVMEDIA_TYPE_AUDIO && param.AudioMarker == -1) return nullptr;
  AVStream* stream = avformat_new_stream(context, nullptr);
  if (!stream) return nullptr;
  stream->id = static_cast<int>(context->nb_streams) - 1;
  AVCodecParameters* parameters = stream->codecpar;
  parameters->codec_id = static_cast<AVCodecID>(codecId);
  parameters->codec_type = type;
  if (type == AVMEDIA_TYPE_VIDEO) {
    if (param.TimeBaseDen == 0) {
      param.TimeBaseNum = 1;
      param.TimeBaseDen = 30;
      param.GopSize = 30;
    }
    parameters->width = param.Width ? param.Width : 1280;
    parameters->height = param.Height ? param.Height : 720;
    parameters->format = AV_PIX_FMT_YUV420P;
    stream->time_base = AVRational{param.TimeBaseNum, param.TimeBaseDen};
    // The frame rate is the inverse of the time base: 1/25 gives 25 frames per second.
    stream->avg_frame_rate = AVRational{param.TimeBaseDen, param.TimeBaseNum};
    stream->r_frame_rate = stream->avg_frame_rate;
    CopyExtraData(parameters, param.VideoExtraData, param.VideoExtraSize);
  } else {
    const int rate = param.SampleRate ? param.SampleRate : 44100;
    parameters->sample_rate = rate;
    // With no channel count given, the layout is mono.
    av_channel_layout_default(&parameters->ch_layout, param.Channels > 0 ? param.Channels : 1);
    stream->time_base = AVRational{1, rate};
    CopyExtraData(parameters, param.AudioExtraData, param.AudioExtraSize);
  }
  return stream;
}

constexpr int kIoBufferSize = 32768;

// The output of a descriptor of our own (`opaque` points to it): every byte
// or an error, so a full disk is a failed write.
int WriteToDescriptor(void* opaque, uint8_t* data, int size) {
  const int descriptor = *static_cast<const int*>(opaque);
  int done = 0;
  // Short writes are continued and EINTR is retried, so either all `size` bytes land or an error
  // is returned; a full disk gives ENOSPC, which the I/O context records.
  while (done < size) {
    const ssize_t n = ::write(descriptor, data + done, static_cast<std::size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    if (n == 0) return AVERROR(EIO);
    done += static_cast<int>(n);
  }
  return done;
}

int64_t SeekDescriptor(void* opaque, int64_t offset, int whence) {
  const int descriptor = *static_cast<const int*>(opaque);
  // FFmpeg asks for the file size with AVSEEK_SIZE, which lseek cannot answer, so fstat does.
  if (whence & AVSEEK_SIZE) {
    struct stat info {};
    return fstat(descriptor, &info) == 0 ? int64_t{info.st_size} : AVERROR(errno);
  }
  // AVSEEK_FORCE is FFmpeg's flag, not a whence value, so it is removed before lseek.
  const off_t at = ::lseek(descriptor, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : int64_t{at};
}

// Milliseconds from `first` in the stream's time base, truncating.
int64_t RebasedStamp(int64_t stamp, int64_t first, AVRational timeBase) {
  // Example: a stamp 1000 ms after the first, in time base 1/30, gives 1000*30/1000/1 = 30 ticks.
  return ((stamp - first) * timeBase.den / 1000) / timeBase.num;
}

}  // namespace

FFFileWriter::FFFileWriter() : muxer_(std::make_unique<Muxer>()) {}

FFFileWriter::~FFFileWriter() = default;

int FFFileWriter::Open(const char* fileName, const FileWriterOpenParam& param) {
  return OpenOutput(fileName, param, -1);
}

int FFFileWriter::OpenNew(const char* fileName, const FileWriterOpenParam& param) {
  // O_EXCL fails on any existing name, and O_NOFOLLOW refuses a link, so no existing file is ever
  // opened here.
  const int descriptor = ::open(fileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    const int error = errno;
    // A taken name is not reported, so the caller can move on to the next number.
    if (error == EEXIST) return FILE_WRITER_NAME_TAKEN;
    ReportFailure("the file cannot be created", AVERROR(error));
    return -1;
  }
  const int result = OpenOutput(fileName, param, descriptor);
  if (result != 0) {
    // Close releases the descriptor and any muxer state before the file is removed.
    Close();
    ::unlink(fileName);  // ours, and empty or incomplete
  }
  return result;
}

int FFFileWriter::OpenOutput(const char* fileName, const FileWriterOpenParam& given, int descriptor) {
  // Opening again first finishes and releases any earlier output.
  if (muxer_->context || muxer_->rawFile || muxer_->descriptor >= 0) Close();
  muxer_->descriptor = descriptor;
  FileWriterOpenParam param(given);
  AVFormatContext* context = nullptr;
  orvo::platform::RouteFfmpegLog();
  int result = avformat_alloc_output_context2(&context, nullptr, nullptr, fileName);
  if (result < 0 || !context) {
    // FFmpeg returns EINVAL when no format matches the name; every other failure ends the open.
    if (result != AVERROR(EINVAL)) {
      ReportFailure("no output context", result);
      return -1;
    }
    // No container claims the name: the video bytes go to the file as they are.
    muxer_->rawFile = descriptor >= 0 ? fdopen(descriptor, "wb") : std::fopen(fileName, "wb");
    if (!muxer_->rawFile) {
      ReportFailure("the raw file does not open", AVERROR(errno));
      return -1;
    }
    // fclose on rawFile closes the descriptor, so Close must not close it a second time.
    muxer_->descriptor = -1;  // the stream owns it now
    return 0;
  }
  muxer_->context = context;
  if (param.VideoCodecId != 0) {
    muxer_->video = AddStream(context, AVMEDIA_TYPE_VIDEO, param.VideoCodecId, param);
    // This is read after AddStream filled in the 1/30 default, and before the muxer can change the
    // stream's time base in avformat_write_header.
    muxer_->videoFrame = AVRational{param.TimeBaseNum, param.TimeBaseDen};
  }
  if (param.AudioCodecId != 0) {
    muxer_->audio = AddStream(context, AVMEDIA_TYPE_AUDIO, param.AudioCodecId, param);
    if (muxer_->audio) muxer_->audioFrame = muxer_->audio->time_base;
  }
  muxer_->packet = av_packet_alloc();
  // AVFMT_NOFILE formats do their own I/O and get no pb.
  if (!(context->oformat->flags & AVFMT_NOFILE)) {
    if (descriptor >= 0) {
      auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
      // The opaque pointer is the Muxer's own field, which lives on the heap as long as the
      // writer, so the callbacks can read it until ownIo is freed.
      muxer_->ownIo = buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, &muxer_->descriptor, nullptr,
                                                  &WriteToDescriptor, &SeekDescriptor)
                             : nullptr;
      if (!muxer_->ownIo) {
        // av_free accepts null, so this also covers a failed buffer allocation.
        av_free(buffer);
        ReportFailure("no output context", AVERROR(ENOMEM));
        return -1;
      }
      context->pb = muxer_->ownIo;
    } else {
      result = avio_open(&context->pb, fileName, AVIO_FLAG_WRITE);
      if (result < 0) {
        ReportFailure("the file does not open", result);
        return -1;
      }
    }
  }
  result = avformat_write_header(context, nullptr);
  if (result < 0) {
    ReportFailure("the header is refused", result);
    return -1;
  }
  muxer_->headerWritten = true;
  // The codec configuration is also written as the first packet of its stream; the MediaBuffer
  // owns its copy and frees it.
  auto writeExtra = [&](AVStream* stream, const BYTE* data, int32_t size) {
    if (!stream || !data || size < 1) return;
    MediaBuffer extra;
    extra.Type = stream == muxer_->video ? MEDIA_VIDEO : MEDIA_AUDIO;
    extra.Data = new BYTE[size];
    std::memcpy(extra.Data, data, size);
    extra.Size = size;
    Write(extra);
  };
  writeExtra(muxer_->video, param.VideoExtraData, param.VideoExtraSize);
  writeExtra(muxer_->audio, param.AudioExtraData, param.AudioExtraSize);
  // The first stamps are reset after the configuration packets, so the first real packet becomes
  // the time origin.
  firstPts_ = 0;
  firstDts_ = 0;
  optionValue_ = param.OptionValue;
  return 0;
}

int FFFileWriter::Write(const MediaBuffer& buffer) {
  if (muxer_->rawFile) {
    // Raw output takes only video, and returns 1 rather than a muxer result.
    if (buffer.Type != MEDIA_VIDEO || buffer.Size < 0) return -1;
    if (buffer.Size > 0 && std::fwrite(buffer.Data, 1, buffer.Size, muxer_->rawFile) != std::size_t(buffer.Size)) {
      return -1;
    }
    return 1;
  }
  // A failed open leaves no header, so every packet is refused.
  if (!muxer_->headerWritten) return -1;
  AVStream* stream = nullptr;
  bool key = false;
  if (buffer.Type == MEDIA_VIDEO) {
    stream = muxer_->video;
    key = buffer.KeyFlag == 1;
  } else if (buffer.Type == MEDIA_AUDIO) {
    stream = muxer_->audio;
    // Audio packets are marked as key frames only in a clip that has no video stream.
    key = muxer_->video == nullptr;
  }
  if (!stream || buffer.Size < 0) return -1;

  // A missing stamp (-1) becomes its own origin, so it rebases to 0; a first stamp of 0 leaves the
  // origin unset until a nonzero stamp arrives.
  if (buffer.Pts == -1) firstPts_ = 0;
  if (buffer.Dts == -1) firstDts_ = 0;
  if (firstPts_ == 0) firstPts_ = buffer.Pts;
  if (firstDts_ == 0) firstDts_ = buffer.Dts;
  int64_t pts = RebasedStamp(buffer.Pts, firstPts_, stream->time_base);
  int64_t dts = RebasedStamp(buffer.Dts, firstDts_, stream->time_base);

  // Muxers take only increasing decoding time stamps: a packet that would
  // repeat (the export writes every frame with stamp 0) or go back comes one
  // frame after the last, so the stream's frame rate sets the timing.
  const bool isVideo = stream == muxer_->video;
  int64_t& last = isVideo ? muxer_->lastVideoDts : muxer_->lastAudioDts;
  const int64_t step =
      std::max<int64_t>(1, av_rescale_q(1, isVideo ? muxer_->videoFrame : muxer_->audioFrame, stream->time_base));
  // Example with every frame stamped 0 at 1/30: the decoding stamps become 0, 1, 2…
  if (last != AV_NOPTS_VALUE && dts <= last) dts = last + step;
  if (pts < dts) pts = dts;
  last = dts;

  AVPacket* packet = muxer_->packet;
  // Unref clears the previous packet's flags and side data, so a key flag does not carry over.
  av_packet_unref(packet);
  packet->stream_index = stream->index;
  packet->data = buffer.Data;
  packet->size = buffer.Size;
  packet->pts = pts;
  packet->dts = dts;
  packet->duration = isVideo ? step : 0;
  if (key) packet->flags |= AV_PKT_FLAG_KEY;
  const int result = av_write_frame(muxer_->context, packet);
  // The packet only borrowed the buffer's bytes; clearing the pointers keeps it from holding
  // memory the MediaBuffer frees.
  packet->data = nullptr;
  packet->size = 0;
  return result;
}

int FFFileWriter::Close() {
  bool failed = false;
  if (AVFormatContext* context = muxer_->context) {
    if (muxer_->headerWritten) {
      failed = av_write_trailer(context) < 0;
      muxer_->headerWritten = false;
    }
    av_packet_free(&muxer_->packet);
    if (muxer_->ownIo) {
      avio_flush(muxer_->ownIo);
      // A write that failed earlier leaves its error on the context, so a full disk shows up here
      // even when the trailer succeeded.
      if (muxer_->ownIo->error < 0) failed = true;  // a write that failed earlier counts too
      // avio_context_free does not free the I/O buffer, so it is freed first.
      av_freep(&muxer_->ownIo->buffer);
      avio_context_free(&muxer_->ownIo);
      // pb is cleared so avformat_free_context does not touch the freed context.
      context->pb = nullptr;
    } else if (context->pb && !(context->oformat->flags & AVFMT_NOFILE)) {
      if (avio_closep(&context->pb) < 0) failed = true;
    }
    avformat_free_context(context);
    muxer_->context = nullptr;
    muxer_->video = nullptr;
    muxer_->audio = nullptr;
  }
  if (muxer_->rawFile) {
    if (std::fclose(muxer_->rawFile) != 0) failed = true;
    muxer_->rawFile = nullptr;
  }
  // Only OpenNew's descriptor is still set here (the raw path gave its descriptor to the FILE
  // stream); the I/O context never closed it.
  if (muxer_->descriptor >= 0) {
    if (::close(muxer_->descriptor) != 0) failed = true;
    muxer_->descriptor = -1;
  }
  // The rising-stamp check starts afresh on the next open.
  muxer_->lastVideoDts = AV_NOPTS_VALUE;
  muxer_->lastAudioDts = AV_NOPTS_VALUE;
  if (failed)
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Clip writer", L"the file could not be finished");
  return failed ? -1 : 0;
}
