// A recorder's recording made at test time: recorded stretches of UTC
// seconds, the month and day records that index them (both record layouts)
// and the block streams that carry them, each block one recorded second:
// a 24-byte block header {marker, length, block number, previous block
// number, time, hundredths} (little-endian) and its payload, one JPEG
// picture (JPEG recorders) or a run of frames, each a 12-byte frame header
// {24-bit length, kind byte, time, hundredths} and an H.264 access unit
// with an SEI unit of analytics in front (video recorders). Pictures come
// from libjpeg-turbo and libx264 (through libavcodec) at test time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct AVFrame;

namespace orvo::test {

constexpr uint32_t kBlockMarker = 0xC8FFFFFF;
constexpr uint32_t kBlockMarkerAlt = 0xC9FFFFFF;
constexpr std::size_t kBlockHeaderBytes = 24;
constexpr std::size_t kFrameHeaderBytes = 12;
constexpr std::size_t kDayRecordDbBytes = 44288;
constexpr std::size_t kDayRecord2dbBytes = 51844;
constexpr std::size_t kMonthRecordBytes = 128;
// The frame kind byte of the video blocks: decoder selector 1, codec 2.
constexpr uint8_t kFrameKindH264 = 0x12;

// Seconds [start, end) that were recorded; `marked` sets bit 7 of the
// slots' flag bytes (kind 3 in the player's index).
struct RecordedStretch {
  int32_t start = 0;
  int32_t end = 0;
  bool marked = false;
};

// The analytics every video frame carries (SEI tag 0x5A05): one object
// and the line counts.
struct RecordedAnalytics {
  uint32_t objectId = 7;
  uint16_t left = 1000, top = 2000, width = 3000, height = 4000;
  uint32_t in = 11, out = 5;
  uint16_t lineStartX = 100, lineStartY = 200, lineEndX = 300, lineEndY = 400;
};
std::string AnalyticsRecords(const RecordedAnalytics& analytics);

struct RecordingOptions {
  bool video = true;  // H.264 blocks; false: JPEG blocks
  std::vector<RecordedStretch> stretches;
  int width = 64;
  int height = 48;
  int framesPerBlock = 5;  // video: frames of each one-second block
  // How far apart the block numbers of consecutive seconds are (a recorder
  // whose previous block is not the block number minus one).
  int blockStep = 1;
  // Video: paints picture `index` of every clip instead of the solid
  // colours (the benchmarks' textured pictures, which cost what camera
  // pictures cost); the four clips differ by index (clip c starts at
  // c x framesPerBlock).
  std::function<void(AVFrame* frame, int index)> texture;
  // Video: draws over frame `index` of the picture of second `time` (after
  // its colour), so each second's picture can show what second it is; the
  // pictures are then encoded when asked for.
  std::function<void(AVFrame* frame, int32_t time, int index)> stamp;
  // Video: the analytics of frame `index` of second `time` (default: the
  // same RecordedAnalytics in every frame).
  std::function<RecordedAnalytics(int32_t time, int index)> analytics;
};

// The colours the pictures cycle through by second (RGB), so a test can
// tell which second it sees: the picture of second t has colour t % 4.
extern const uint8_t kRecordingColours[4][3];

class SyntheticRecording {
 public:
  explicit SyntheticRecording(RecordingOptions options);

  bool video() const { return options_.video; }
  const std::vector<RecordedStretch>& stretches() const { return options_.stretches; }

  // Whether second `time` was recorded.
  bool IsRecorded(int32_t time) const;
  // The block number of a recorded second (positions of the day index),
  // 0 for a second not recorded; and back.
  uint32_t BlockNumberAt(int32_t time) const;
  int32_t TimeOfBlock(uint32_t number) const;

  // The 32 day starts (UTC midnight) of the recorded days of a month.
  std::string MonthRecord(int year, int month) const;
  // The index of the day that starts at `dayStart`: 51,844 bytes (second
  // protocol) or 44,288 bytes (first protocol).
  std::string DayRecord(int32_t dayStart, bool secondProtocol) const;

  // The block of recorded second `time` (empty when not recorded).
  std::string Block(int32_t time) const;
  // The recorded seconds from the first one at or after `time` on the same
  // day, to the end of their stretch, at most `maxBlocks`.
  std::vector<int32_t> SecondsFrom(int32_t time, std::size_t maxBlocks) const;

  static int32_t DayStartOf(int32_t time);

 private:
  std::string Payload(int32_t time) const;
  // The pictures of second `time` with the stamp drawn on them, encoded
  // once and kept (up to kStampedBytesKept), since players step and seek
  // over the same seconds again and again.
  std::vector<std::vector<uint8_t>> StampedUnits(int32_t time) const;

  RecordingOptions options_;
  int32_t base_ = 0;  // block number 1 is this second
  std::vector<std::string> jpegs_;
  std::vector<std::vector<std::vector<uint8_t>>> units_;  // per colour, framesPerBlock units

  static constexpr std::size_t kStampedBytesKept = 256u << 20;
  mutable std::mutex stampedMutex_;  // guards stamped_ and stampedBytes_
  mutable std::map<int32_t, std::vector<std::vector<uint8_t>>> stamped_;
  mutable std::size_t stampedBytes_ = 0;
};

}  // namespace orvo::test
