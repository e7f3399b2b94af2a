// The export's reading of a recorder's block stream: 24-byte block headers
// and their payloads, each a run of 12-byte frame headers and H.264 frames.
// Frames inside the stretch are kept until the frame rate is measured over
// the warm-up count (or until they hold EXPORT_WARM_UP_BYTES: the rate is
// then taken from the frames that arrived), then the writer is opened and
// every frame is written as it comes. A stream that brings clearly more
// frames than the stretch holds at the clip's rate (a recorder sending the
// same stretch again and again) ends there, and says so (overran).
//
// Threads: used by the export thread alone; the sink's calls run on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/base/wintypes.h"
#include "player/core/video_frame.h"

constexpr int EXPORT_READ_BUFFER_SIZE = 524288;
constexpr int EXPORT_BLOCK_BUFFER_SIZE = 23592960;
constexpr uint32_t EXPORT_MAX_FRAME = 0xC0000;
constexpr int EXPORT_BLOCK_HEADER_SIZE = 24;
constexpr int EXPORT_FRAME_HEADER_SIZE = 12;
constexpr int EXPORT_WARM_UP_DIRECT = 1000;
constexpr int EXPORT_WARM_UP_RELAY = 100;
// The most the frames kept for the warm-up may hold (large frames reach it
// long before the warm-up count).
constexpr std::size_t EXPORT_WARM_UP_BYTES = std::size_t{64} << 20;
// A first frame further than this from the start is not the stretch asked for.
constexpr int EXPORT_FIRST_FRAME_SLACK = 15;
// How many times the frames a stretch holds at the clip's rate an export
// may take before it ends as a recorder that keeps sending: the measured
// rate is an estimate, so only clearly more ends it.
constexpr int EXPORT_FRAME_LIMIT_FACTOR = 2;

// The rate a clip is written at: the measured rate rounded, or the
// configured one when none was measured (or none a container takes).
int ExportClipRate(double measuredRate, int configuredRate);

// The most frames an export of `lengthSeconds` written at `clipRate` takes:
// EXPORT_FRAME_LIMIT_FACTOR times what the stretch, with the first frame's
// slack and the last second, holds at that rate.
int64_t ExportFrameLimit(int clipRate, int lengthSeconds);

class ExportFrameSink {
 public:
  virtual ~ExportFrameSink() = default;
  // The measured frame rate; 0 when none could be measured (the configured
  // rate then applies).
  virtual void OpenWriter(double frameRate) = 0;
  // Writes one frame (data owned by the parser).
  virtual void WriteFrame(const CVideoFrame& frame) = 0;
  // False once the operator stopped the export or the dialog is gone.
  virtual bool Running() = 0;
};

class ExportStreamParser {
 public:
  // `start`: the stretch's start (UTC seconds); `lengthSeconds`: its length;
  // `configuredRate`: the clip's rate when none is measured.
  ExportStreamParser(int32_t start, int lengthSeconds, int warmUp, int configuredRate, ExportFrameSink& sink);
  ~ExportStreamParser();
  ExportStreamParser(const ExportStreamParser&) = delete;
  ExportStreamParser& operator=(const ExportStreamParser&) = delete;

  // One piece of the stream; false when the stream ends here.
  bool Feed(const BYTE* data, int size);
  // The stream's end: a writer not yet opened opens when an interval was
  // measured, and the frames kept are written; the rest are freed, and so
  // is the block buffer.
  void Finish();

  int frameCount() const { return frameCount_; }
  // Bytes of the frames kept for the warm-up.
  std::size_t keptBytes() const { return keptBytes_; }
  bool writerOpened() const { return writerOpened_; }
  // The stream brought more frames than ExportFrameLimit and was ended.
  bool overran() const { return overran_; }

 private:
  bool TakeBlock();
  bool TakeFrame(const BYTE* frame, uint32_t length, int kind, int32_t time, int hundredths);
  // Whether a frame of `time` (UTC seconds) ends the stream: the first one
  // more than EXPORT_FIRST_FRAME_SLACK seconds from the start, a later one
  // past the stretch's end.
  bool IsOutsideStretch(int32_t time) const;
  void WriteKeptFrames();
  // Opens the writer at the rate measured so far and sets the frame limit.
  void OpenWriter();
  // The rate of the frames so far (0 without a measured interval).
  double MeasuredRate() const;

  int32_t start_;
  int lengthSeconds_;
  int warmUp_;
  int configuredRate_;
  ExportFrameSink& sink_;
  BYTE header_[EXPORT_BLOCK_HEADER_SIZE] = {};
  int headerFill_ = 0;
  std::vector<BYTE> block_;
  uint32_t blockLength_ = 0;
  uint32_t blockFill_ = 0;
  bool inPayload_ = false;
  bool firstFrame_ = true;
  std::deque<CVideoFrame> frames_;
  std::size_t keptBytes_ = 0;
  int frameCount_ = 0;
  int64_t intervalSum_ = 0;  // milliseconds
  int32_t previousTime_ = 0;
  int previousHundredths_ = 0;
  bool writerOpened_ = false;
  int64_t frameLimit_ = 0;  // once the writer is opened
  bool overran_ = false;
};
