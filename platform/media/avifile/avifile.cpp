/*
 * Implements the AVIFile calls on libavformat's AVI muxer and, for "MSVC" streams, libavcodec's
 * Video-1 encoder. The order is open, create streams, optionally make a compressed stream, set the
 * format, write pictures, then release. A stream handle is a record owned by its file, and the
 * compressed stream is that same record with a codec handler set. The header is written only with
 * the first picture, which ends stream creation. Any error passes through Fail, which flags the
 * file so later writes are refused; AVIFileRelease flushes encoders, writes the trailer and frees
 * everything.
 */
#include "platform/media/avifile/avifile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/media/ffmpeg_log.h"
#include "platform/ui/gdi/dib.h"

// The record behind a PAVISTREAM, owned by its file's streams vector, so the handle stays valid
// until AVIFileRelease.
struct AviStreamState {
  AviFileState* file = nullptr;
  AVStream* stream = nullptr;
  // Replaced by dwScale/dwRate in AVIFileCreateStreamW.
  AVRational timeBase{1, 15};
  // 0 keeps raw rows; kVideo1 makes AVIStreamSetFormat open an encoder.
  DWORD codecHandler = 0;
  int width = 0;
  int height = 0;
  int bitCount = 0;
  bool topDown = false;  // a negative height: the rows run from the top one down
  // Set only for a Video-1 stream; a null encoder sends AVIStreamWrite down the raw path.
  AVCodecContext* encoder = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* picture = nullptr;
};

// The record behind a PAVIFILE; AVIFileRelease deletes it.
struct AviFileState {
  std::string path;
  AVFormatContext* context = nullptr;
  bool headerWritten = false;
  // Set by Fail; AVIStreamWrite then refuses every picture.
  bool failed = false;
  std::vector<std::unique_ptr<AviStreamState>> streams;
};

namespace {

constexpr DWORD kVideo1 = mmioFOURCC('M', 'S', 'V', 'C');

// Returns AVIERR_ERROR so callers can return its result directly; with a null file (no state yet)
// it only logs.
HRESULT Fail(AviFileState* file, const char* what, int error = 0) {
  if (file) file->failed = true;
  char text[128] = "";
  if (error) av_strerror(error, text, sizeof text);
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"AVI file",
                           (CString(what) + L" " + CString(text)).GetString());
  return AVIERR_ERROR;
}

// Idempotent, and deferred to the first picture so every stream's format is known before the muxer
// writes its header.
bool WriteHeader(AviFileState* file) {
  if (file->headerWritten) return true;
  int result = avio_open(&file->context->pb, file->path.c_str(), AVIO_FLAG_WRITE);
  // Writing the header may change a stream's time_base, which is why timestamps are rescaled when
  // packets are written.
  if (result >= 0) result = avformat_write_header(file->context, nullptr);
  if (result < 0) {
    Fail(file, "the header is refused", result);
    return false;
  }
  file->headerWritten = true;
  return true;
}

int WritePacket(AviStreamState* stream, AVPacket* packet) {
  packet->stream_index = stream->stream->index;
  return av_write_frame(stream->file->context, packet);
}

// Drains the encoder's packets into the file, rebased to the stream.
int DrainEncoder(AviStreamState* stream, AVPacket* packet) {
  int result = 0;
  // EAGAIN (the encoder wants more input) and EOF (after a flush) both end the loop as success;
  // any other code is returned.
  while ((result = avcodec_receive_packet(stream->encoder, packet)) == 0) {
    // Encoder packets carry encoder time-base stamps, and the stream's time base may differ after
    // the header.
    av_packet_rescale_ts(packet, stream->encoder->time_base, stream->stream->time_base);
    result = WritePacket(stream, packet);
    av_packet_unref(packet);
    if (result < 0) return result;
  }
  return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
}

// What the muxer writes after a raw stream's picture header: a paletted
// picture's colour table, then "BottomUp" when its rows run from the last
// one up (else the muxer marks them top down). The table holds every colour
// the depth allows, as the header the muxer writes counts them; those the
// format does not give stay black. False for a table the format cannot hold.
bool RawFormatExtra(const BITMAPINFOHEADER& header, const BYTE* format, LONG size, std::vector<uint8_t>* extra) {
  extra->clear();
  if (header.biBitCount <= 8) {
    // A depth such as 2 bits has no table the muxer can write.
    if (header.biBitCount != 1 && header.biBitCount != 4 && header.biBitCount != 8) return false;
    const DWORD colours = 1u << header.biBitCount;
    // For 8 bits with biClrUsed 16: colours 256, given 16, so the table is 1024 bytes with the
    // first 16 entries copied.
    const DWORD given = header.biClrUsed ? header.biClrUsed : colours;
    // The format block must hold the header and every given entry, e.g. biSize 40 and size 104
    // gives (104 - 40) / 4 = 16 entries, enough for 16.
    if (given > colours || header.biSize < sizeof header || header.biSize > DWORD(size) ||
        (DWORD(size) - header.biSize) / sizeof(RGBQUAD) < given) {
      return false;
    }
    extra->assign(colours * sizeof(RGBQUAD), 0);
    for (DWORD i = 0; i < given; ++i) {
      // Blue, green, red; the fourth byte is reserved and written as 0.
      std::memcpy(extra->data() + i * sizeof(RGBQUAD), format + header.biSize + i * sizeof(RGBQUAD), 3);
    }
  }
  if (header.biHeight > 0) {
    static const char kBottomUp[] = "BottomUp";
    // sizeof includes the terminating NUL, so 9 bytes are appended.
    extra->insert(extra->end(), kBottomUp, kBottomUp + sizeof kBottomUp);
  }
  return true;
}

// Leaves every pointer null (sws_freeContext does not, hence the reset), so calling it again, as
// AVIStreamSetFormat and AVIFileRelease may, is harmless.
void FreeStream(AviStreamState* stream) {
  avcodec_free_context(&stream->encoder);
  sws_freeContext(stream->scaler);
  stream->scaler = nullptr;
  av_frame_free(&stream->picture);
}

}  // namespace

DWORD VideoForWindowsVersion() { return 0x010A0000; }
void AVIFileInit() {}
void AVIFileExit() {}

HRESULT AVIFileOpenW(PAVIFILE* file, const wchar_t* fileName, UINT mode, void*) {
  *file = nullptr;
  // Only writing is supported.
  if (!(mode & OF_WRITE) || !fileName) return AVIERR_ERROR;
  auto state = std::make_unique<AviFileState>();
  state->path = orvo::platform::WideToNarrow(fileName);
  const int result = avformat_alloc_output_context2(&state->context, nullptr, "avi", state->path.c_str());
  // The unique_ptr frees the state, and *file stays null.
  if (result < 0) return Fail(nullptr, "no AVI muxer", result);
  *file = state.release();
  return AVIERR_OK;
}

HRESULT AVIFileCreateStreamW(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFOW* info) {
  *stream = nullptr;
  // Refused once the header is written, since the muxer's stream list is fixed then; a zero rate
  // or scale would give no time base.
  if (!file || file->headerWritten || !info || info->fccType != streamtypeVIDEO || !info->dwRate || !info->dwScale) {
    return AVIERR_ERROR;
  }
  auto state = std::make_unique<AviStreamState>();
  state->file = file;
  state->stream = avformat_new_stream(file->context, nullptr);
  if (!state->stream) return Fail(file, "no stream");
  // dwScale 1 and dwRate 15 give 1/15 s, so picture n is stamped n.
  state->timeBase = AVRational{static_cast<int>(info->dwScale), static_cast<int>(info->dwRate)};
  state->stream->time_base = state->timeBase;
  state->stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
  // Raw until AVIStreamSetFormat decides.
  state->stream->codecpar->codec_id = AV_CODEC_ID_RAWVIDEO;
  *stream = state.get();
  file->streams.push_back(std::move(state));
  return AVIERR_OK;
}

// No separate stream is made, so this must come before AVIStreamSetFormat, which reads
// codecHandler.
HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const AVICOMPRESSOPTIONS* options, void*) {
  *compressed = nullptr;
  if (!source || !options) return AVIERR_ERROR;
  if (options->fccHandler != 0 && options->fccHandler != kVideo1) return Fail(source->file, "unknown codec handler");
  source->codecHandler = options->fccHandler;
  *compressed = source;  // one stream record: the compression is its own setting
  return AVIERR_OK;
}

// The position argument is ignored; calling again replaces the earlier set-up.
HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG, LPVOID format, LONG size) {
  if (!stream || !format || size < static_cast<LONG>(sizeof(BITMAPINFOHEADER))) return AVIERR_ERROR;
  BITMAPINFOHEADER header;
  std::memcpy(&header, format, sizeof header);
  // Only uncompressed BI_RGB; the width must be positive, and both dimensions at most 16384.
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biWidth > 16384 || std::abs(header.biHeight) > 16384 ||
      header.biCompression != BI_RGB) {
    return Fail(stream->file, "picture format refused");
  }
  stream->width = header.biWidth;
  stream->height = std::abs(header.biHeight);
  stream->topDown = header.biHeight < 0;
  stream->bitCount = header.biBitCount;
  AVCodecParameters* parameters = stream->stream->codecpar;
  parameters->width = stream->width;
  parameters->height = stream->height;
  if (stream->codecHandler == 0) {
    parameters->codec_id = AV_CODEC_ID_RAWVIDEO;
    parameters->bits_per_coded_sample = header.biBitCount;
    std::vector<uint8_t> extra;
    if (!RawFormatExtra(header, static_cast<const BYTE*>(format), size, &extra)) {
      return Fail(stream->file, "colour table refused");
    }
    // Told the pictures are paletted, the muxer writes a plain header with
    // the table after it as its colours; else it takes the table for part
    // of the header, which readers other than libavformat do not.
    if (header.biBitCount <= 8) parameters->format = AV_PIX_FMT_PAL8;
    // Drops extradata from an earlier call so it neither leaks nor mixes with the new one.
    av_freep(&parameters->extradata);
    parameters->extradata_size = 0;
    if (!extra.empty()) {
      // The padding libavcodec requires is zeroed by av_mallocz.
      parameters->extradata = static_cast<uint8_t*>(av_mallocz(extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
      if (!parameters->extradata) return Fail(stream->file, "no memory");
      std::memcpy(parameters->extradata, extra.data(), extra.size());
      parameters->extradata_size = static_cast<int>(extra.size());
    }
    return AVIERR_OK;
  }
  // 24- and 32-bit pictures only; the fourth byte of a 32-bit pixel is read as alpha.
  const AVPixelFormat source = header.biBitCount == 24 ? AV_PIX_FMT_BGR24
                               : header.biBitCount == 32 ? AV_PIX_FMT_BGRA
                                                         : AV_PIX_FMT_NONE;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MSVIDEO1);
  if (source == AV_PIX_FMT_NONE || !codec) return Fail(stream->file, "no Video-1 encoding for the picture");
  // Drops any encoder from an earlier call before a new one is opened.
  FreeStream(stream);
  orvo::platform::RouteFfmpegLog();
  stream->encoder = avcodec_alloc_context3(codec);
  stream->encoder->width = stream->width;
  stream->encoder->height = stream->height;
  stream->encoder->pix_fmt = AV_PIX_FMT_RGB555LE;
  stream->encoder->time_base = stream->timeBase;
  // A key frame every 30 pictures.
  stream->encoder->gop_size = 30;
  int result = avcodec_open2(stream->encoder, codec, nullptr);
  // The unopened context stays on the stream and is freed by FreeStream.
  if (result < 0) return Fail(stream->file, "the Video-1 encoder does not open", result);
  // Gives the muxer the encoder's codec and size for its header.
  avcodec_parameters_from_context(parameters, stream->encoder);
  // Source and target sizes are equal, so the scaler only converts pixel format and point sampling
  // costs nothing in quality.
  stream->scaler = sws_getContext(stream->width, stream->height, source, stream->width, stream->height,
                                  AV_PIX_FMT_RGB555LE, SWS_POINT, nullptr, nullptr, nullptr);
  stream->picture = av_frame_alloc();
  stream->picture->format = AV_PIX_FMT_RGB555LE;
  stream->picture->width = stream->width;
  stream->picture->height = stream->height;
  if (!stream->scaler || av_frame_get_buffer(stream->picture, 0) < 0) return Fail(stream->file, "no picture buffer");
  return AVIERR_OK;
}

HRESULT AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG size, DWORD flags,
                       LONG* samplesWritten, LONG* bytesWritten) {
  if (samplesWritten) *samplesWritten = 0;
  if (bytesWritten) *bytesWritten = 0;
  // A width of 0 means no format was set; exactly one picture per call.
  if (!stream || stream->file->failed || !buffer || samples != 1 || stream->width == 0) return AVIERR_ERROR;
  // DIB rows are padded to 4 bytes: width 101 at 24 bits gives (2424 + 31) / 32 = 76 words, 304
  // bytes.
  const LONG rowBytes = ((stream->width * stream->bitCount + 31) / 32) * 4;
  // Failing here flags the whole file.
  if (size < rowBytes * stream->height) return Fail(stream->file, "picture shorter than its format");
  if (!WriteHeader(stream->file)) return AVIERR_ERROR;
  AVPacket* packet = av_packet_alloc();
  int result = 0;
  // Raw path: the packet points at the caller's rows and covers exactly rowBytes * height bytes,
  // ignoring any excess.
  if (!stream->encoder) {
    packet->data = static_cast<uint8_t*>(buffer);
    packet->size = rowBytes * stream->height;
    // start counts pictures in timeBase units and is rescaled in case the header changed the
    // stream's time base.
    packet->pts = packet->dts = av_rescale_q(start, stream->timeBase, stream->stream->time_base);
    // Only the caller's flag marks a raw key frame.
    if (flags & AVIIF_KEYFRAME) packet->flags |= AV_PKT_FLAG_KEY;
    result = WritePacket(stream, packet);
  } else {
    // The encoder takes the top row first: a bottom-up DIB is read from its
    // last row with a negative stride, a top-down one as it lies.
    const uint8_t* rows = static_cast<const uint8_t*>(buffer);
    // Height 3, bottom-up: reading starts at row 2, 2 * rowBytes in, and steps back one row at a
    // time.
    if (!stream->topDown) rows += rowBytes * (stream->height - 1);
    const int strides[1] = {stream->topDown ? rowBytes : -rowBytes};
    // The encoder may still hold the frame's buffer, in which case a fresh one is made before
    // overwriting.
    result = av_frame_make_writable(stream->picture);
    if (result >= 0) {
      sws_scale(stream->scaler, &rows, strides, 0, stream->height, stream->picture->data, stream->picture->linesize);
      // The encoder's time base is timeBase, so start is the picture number.
      stream->picture->pts = start;
      result = avcodec_send_frame(stream->encoder, stream->picture);
    }
    if (result >= 0) result = DrainEncoder(stream, packet);
  }
  av_packet_free(&packet);
  if (result < 0) return Fail(stream->file, "the picture is not written", result);
  if (samplesWritten) *samplesWritten = 1;
  // The full size is reported even when only the rows were used.
  if (bytesWritten) *bytesWritten = size;
  return AVIERR_OK;
}

// Streams are freed with their file.
ULONG AVIStreamRelease(PAVISTREAM) { return 0; }

ULONG AVIFileRelease(PAVIFILE file) {
  if (!file) return 0;
  // A file never given a picture has no header and gets no trailer.
  if (file->headerWritten) {
    AVPacket* packet = av_packet_alloc();
    for (auto& stream : file->streams) {
      // A null frame puts each encoder into draining, and its remaining packets are written before
      // the trailer.
      if (stream->encoder && avcodec_send_frame(stream->encoder, nullptr) >= 0) DrainEncoder(stream.get(), packet);
    }
    av_packet_free(&packet);
    av_write_trailer(file->context);
  }
  for (auto& stream : file->streams) FreeStream(stream.get());
  // Closes the output even if avio_open succeeded but the header was refused.
  if (file->context->pb) avio_closep(&file->context->pb);
  avformat_free_context(file->context);
  // Every PAVISTREAM of this file dangles from here on.
  delete file;
  return 0;
}

BOOL AVISaveOptions(HWND, UINT, int, PAVISTREAM*, AVICOMPRESSOPTIONS**) { return TRUE; }
