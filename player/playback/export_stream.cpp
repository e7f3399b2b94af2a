/*
 * Reassembles the recorder's byte stream, which may arrive split at any point, by filling a fixed
 * block header and then a payload buffer, and walks each block's frames. Feed drives TakeBlock,
 * which drives TakeFrame; TakeFrame queues copies until the warm-up count or byte cap is reached,
 * then OpenWriter measures the rate, sets the frame limit and opens the sink's writer, after which
 * queued frames are written as they come. Finish must run at the stream's end to flush or free
 * what is kept.
 */
#include "player/playback/export_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/diagnostics.h"

namespace {

constexpr uint32_t kBlockMarker = 0xC8FFFFFF;
constexpr uint32_t kBlockMarkerAlt = 0xC9FFFFFF;

// Reads a little-endian 32-bit word.
uint32_t Word(const BYTE* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The writer's own rate for a time base of 0.
constexpr int kWriterDefaultRate = 30;

}  // namespace

int ExportClipRate(double measuredRate, int configuredRate) {
  // Rates outside (0, 1000) count as unmeasured; 29.97 rounds to 30.
  return measuredRate > 0 && measuredRate < 1000 ? static_cast<int>(measuredRate + 0.5) : configuredRate;
}

int64_t ExportFrameLimit(int clipRate, int lengthSeconds) {
  const int64_t rate = clipRate > 0 ? clipRate : kWriterDefaultRate;
  // E.g. rate 25 and 60 seconds: 2 * 25 * (60 + 15 + 1) = 3800 frames.
  const int64_t seconds = std::max(0, lengthSeconds) + int64_t{EXPORT_FIRST_FRAME_SLACK} + 1;
  return EXPORT_FRAME_LIMIT_FACTOR * rate * seconds;
}

ExportStreamParser::ExportStreamParser(int32_t start, int lengthSeconds, int warmUp, int configuredRate,
                                       ExportFrameSink& sink)
    : start_(start), lengthSeconds_(lengthSeconds), warmUp_(warmUp), configuredRate_(configuredRate), sink_(sink) {}

ExportStreamParser::~ExportStreamParser() { FreeVideoFrames(frames_); }

bool ExportStreamParser::Feed(const BYTE* data, int size) {
  while (size > 0) {
    if (!inPayload_) {
      const int take = std::min(size, EXPORT_BLOCK_HEADER_SIZE - headerFill_);
      std::memcpy(header_ + headerFill_, data, take);
      headerFill_ += take;
      data += take;
      size -= take;
      // A partial header stays in header_, and headerFill_ resumes it on the next call.
      if (headerFill_ < EXPORT_BLOCK_HEADER_SIZE) return true;
      headerFill_ = 0;
      const uint32_t marker = Word(header_);
      if (marker != kBlockMarker && marker != kBlockMarkerAlt) return false;
      blockLength_ = Word(header_ + 4);
      // The payload length is bounded by the buffer before anything is copied into it.
      if (blockLength_ > EXPORT_BLOCK_BUFFER_SIZE) {
        orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Export",
                                 L"a block longer than the block buffer ends the stream");
        return false;
      }
      // The large block buffer is allocated on the first block only, and released in Finish.
      if (block_.empty()) block_.resize(EXPORT_BLOCK_BUFFER_SIZE);
      blockFill_ = 0;
      inPayload_ = true;
    }
    const int take = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(size), blockLength_ - blockFill_));
    std::memcpy(block_.data() + blockFill_, data, take);
    blockFill_ += take;
    data += take;
    size -= take;
    if (blockFill_ == blockLength_) {
      inPayload_ = false;
      if (!TakeBlock()) return false;
    }
  }
  return true;
}

bool ExportStreamParser::TakeBlock() {
  uint32_t at = 0;
  // Walking stops once only a frame header's worth of bytes or less remains in the block.
  while (blockLength_ - at > EXPORT_FRAME_HEADER_SIZE) {
    const BYTE* header = block_.data() + at;
    const uint32_t word0 = Word(header);
    // The low 24 bits give the frame length and the fourth byte's low nibble the kind; bytes 4 to
    // 7 hold UTC seconds and byte 8 hundredths.
    const uint32_t length = word0 & 0xFFFFFF;
    const int kind = header[3] & 0x0F;
    const int32_t time = static_cast<int32_t>(Word(header + 4));
    const int hundredths = header[8];
    // Lengths are checked before anything is copied.
    if (length == 0 || length > EXPORT_MAX_FRAME || length > blockLength_ - at - EXPORT_FRAME_HEADER_SIZE) {
      return false;
    }
    if (!sink_.Running()) return false;
    if (!TakeFrame(header + EXPORT_FRAME_HEADER_SIZE, length, kind, time, hundredths)) return false;
    at += EXPORT_FRAME_HEADER_SIZE + length;
  }
  return true;
}

bool ExportStreamParser::TakeFrame(const BYTE* frame, uint32_t length, int kind, int32_t time, int hundredths) {
  if (IsOutsideStretch(time)) return false;
  if (writerOpened_ && frameCount_ >= frameLimit_) {
    // Frames whose times stay inside the stretch but never reach its end
    // (the same stretch again and again) would grow the clip without end.
    overran_ = true;
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Export",
                             L"the recorder sent more than " + std::to_wstring(frameLimit_) +
                                 L" frames, more than the stretch holds; the stream ends");
    return false;
  }
  CVideoFrame copy{static_cast<BYTE*>(std::malloc(length)), static_cast<int>(length), kind};
  if (!copy.Data) return false;
  std::memcpy(copy.Data, frame, length);
  frames_.push_back(copy);
  keptBytes_ += length;
  if (!firstFrame_) {
    // Gap to the previous frame in milliseconds, e.g. 10.95 s after 10.90 s gives (0*100 + 5)*10 =
    // 50; negative gaps and gaps of a second or more stay out of the sum.
    const int64_t d = ((int64_t{time} - previousTime_) * 100 + (hundredths - previousHundredths_)) * 10;
    if (d >= 0 && d < 1000) intervalSum_ += d;
  }
  firstFrame_ = false;
  ++frameCount_;
  // frameCount_ only grows, so the warm-up count triggers at most once.
  if (!writerOpened_ && (frameCount_ == warmUp_ || keptBytes_ >= EXPORT_WARM_UP_BYTES)) OpenWriter();
  if (writerOpened_) WriteKeptFrames();
  previousTime_ = time;
  previousHundredths_ = hundredths;
  return true;
}

void ExportStreamParser::OpenWriter() {
  // Over a zero interval no rate is measured: the writer takes the
  // configured rate.
  const double rate = MeasuredRate();
  frameLimit_ = ExportFrameLimit(ExportClipRate(rate, configuredRate_), lengthSeconds_);
  sink_.OpenWriter(rate);
  writerOpened_ = true;
}

bool ExportStreamParser::IsOutsideStretch(int32_t time) const {
  // The first frame must lie near the start; later ones end the stretch
  // once they pass its end.
  if (firstFrame_) return std::abs(int64_t{time} - start_) > EXPORT_FIRST_FRAME_SLACK;
  return int64_t{time} > int64_t{start_} + lengthSeconds_;
}

double ExportStreamParser::MeasuredRate() const {
  // Frames over summed gaps in seconds, e.g. 100 frames over 4000 ms gives 25.
  return intervalSum_ > 0 ? frameCount_ / (intervalSum_ / 1000.0) : 0.0;
}

void ExportStreamParser::WriteKeptFrames() {
  while (!frames_.empty()) {
    // Each frame leaves the queue before it is written so keptBytes_ covers only queued frames;
    // its copy is freed once the sink has written it.
    CVideoFrame frame = frames_.front();
    frames_.pop_front();
    keptBytes_ -= static_cast<std::size_t>(frame.Size);
    sink_.WriteFrame(frame);
    std::free(frame.Data);
  }
}

void ExportStreamParser::Finish() {
  if (!writerOpened_ && intervalSum_ > 0) OpenWriter();
  if (writerOpened_) WriteKeptFrames();
  FreeVideoFrames(frames_);
  keptBytes_ = 0;
  // Swapping with an empty vector releases the buffer's capacity, which clear would keep.
  std::vector<BYTE>().swap(block_);
}
