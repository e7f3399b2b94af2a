/*
 * Builds a recorder's recording from stretches of seconds sorted by start, and serves it in the
 * recorder's formats: month and day indexes worked out on each call from the stretches, and one
 * block per recorded second whose payload is a JPEG made up front or H.264 frames, each with an
 * analytics SEI unit in front. base_ and blockStep map seconds to block numbers, so DayRecord,
 * Block and TimeOfBlock agree on numbering. The four colour clips are encoded once in the
 * constructor unless a stamp is set. With a stamp, each second is encoded when asked for and
 * cached under stampedMutex_, the only state that changes after construction.
 */
#include "peers/synthetic_recording.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <stdexcept>

#include "peers/h264_record_stream.h"
#include "peers/h264_test_encoder.h"
#include "peers/test_jpeg.h"

namespace orvo::test {

const uint8_t kRecordingColours[4][3] = {{220, 30, 30}, {30, 200, 40}, {30, 50, 220}, {230, 220, 40}};

namespace {

constexpr int kDaySeconds = 86400;

void PutLE16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Y, U and V of an RGB colour (BT.601, limited range).
void ToYuv(const uint8_t (&rgb)[3], uint8_t& y, uint8_t& u, uint8_t& v) {
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  y = static_cast<uint8_t>(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256);
  u = static_cast<uint8_t>(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256);
  v = static_cast<uint8_t>(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256);
}

// The encoder of one block's pictures.
EncoderOptions BlockEncoder(const RecordingOptions& options) {
  EncoderOptions encoder;
  encoder.width = options.width;
  encoder.height = options.height;
  encoder.frames = options.framesPerBlock;
  encoder.gop = options.framesPerBlock;  // every block starts with a key frame
  return encoder;
}

PaintFrame SolidRgb(const uint8_t (&rgb)[3]) {
  uint8_t y, u, v;
  ToYuv(rgb, y, u, v);
  return SolidColour(y, u, v);
}

}  // namespace

std::string AnalyticsRecords(const RecordedAnalytics& a) {
  std::string records;
  records += '\x01';  // objects
  records += '\x01';  // one of them
  PutLE32(records, a.objectId);
  PutLE16(records, a.left);
  PutLE16(records, a.top);
  PutLE16(records, a.width);
  PutLE16(records, a.height);
  records += '\x03';  // line counts
  records += '\x01';
  PutLE32(records, a.in);
  PutLE32(records, a.out);
  PutLE16(records, a.lineStartX);
  PutLE16(records, a.lineStartY);
  PutLE16(records, a.lineEndX);
  PutLE16(records, a.lineEndY);
  return records;
}

SyntheticRecording::SyntheticRecording(RecordingOptions options) : options_(std::move(options)) {
  // Sorting puts the earliest start first, so base_ is the first recorded second and gets block
  // number 1.
  std::sort(options_.stretches.begin(), options_.stretches.end(),
            [](const RecordedStretch& a, const RecordedStretch& b) { return a.start < b.start; });
  base_ = options_.stretches.empty() ? 0 : options_.stretches.front().start;
  // The colours are handled in order, so jpegs_ and units_ line up with the colour index that
  // Payload computes.
  for (const auto& colour : kRecordingColours) {
    if (!options_.video) {
      jpegs_.push_back(MakeTestJpeg(options_.width, options_.height, colour[0], colour[1], colour[2]));
      continue;
    }
    if (options_.stamp) continue;  // encoded when asked for
    // Clip c starts at picture index c × framesPerBlock; with 5 frames, clip 2 paints indices 10
    // to 14.
    const int first = static_cast<int>(units_.size()) * options_.framesPerBlock;
    const PaintFrame textured = [this, first](AVFrame* frame, int index) { options_.texture(frame, first + index); };
    units_.push_back(EncodeH264(BlockEncoder(options_), options_.texture ? textured : SolidRgb(colour)));
    // Payload writes one frame header per unit and spreads the hundredths by the unit count, so
    // each clip must hold exactly framesPerBlock pictures.
    if (units_.back().size() != static_cast<std::size_t>(options_.framesPerBlock))
      throw std::runtime_error("the encoder gave another number of pictures");
  }
}

bool SyntheticRecording::IsRecorded(int32_t time) const {
  return std::any_of(options_.stretches.begin(), options_.stretches.end(),
                     [&](const RecordedStretch& s) { return time >= s.start && time < s.end; });
}

uint32_t SyntheticRecording::BlockNumberAt(int32_t time) const {
  // Numbers grow by blockStep per second: with base_ 1000 and blockStep 3, second 1002 gets 2 × 3
  // + 1 = 7.
  return IsRecorded(time) ? static_cast<uint32_t>((time - base_) * options_.blockStep + 1) : 0;
}

// A block number far past the recording (a client may send a time in its
// place), or between two blocks' numbers, names no recorded second rather
// than overflowing.
int32_t SyntheticRecording::TimeOfBlock(uint32_t number) const {
  // 64-bit arithmetic keeps the offset and the sum from wrapping. blockStep is the divisor, so it
  // must not be zero.
  const int64_t offset = static_cast<int64_t>(number) - 1;
  // In the example above, 8 gives offset 7, not a multiple of 3, so INT32_MIN; 7 gives offset 6
  // and second 1000 + 2.
  if (offset % options_.blockStep != 0) return INT32_MIN;
  const int64_t time = static_cast<int64_t>(base_) + offset / options_.blockStep;
  if (time > INT32_MAX) return INT32_MIN;
  return static_cast<int32_t>(time);
}

int32_t SyntheticRecording::DayStartOf(int32_t time) {
  // The double modulo rounds negative times down too: −1 gives (−1 + 86400) % 86400 = 86399, so
  // its day starts at −86400.
  return time - ((time % kDaySeconds) + kDaySeconds) % kDaySeconds;
}

std::string SyntheticRecording::MonthRecord(int year, int month) const {
  std::vector<int32_t> days;
  for (const RecordedStretch& s : options_.stretches) {
    // Starting at the midnight at or before the stretch's start counts a day that the stretch
    // enters mid-day.
    for (int32_t day = DayStartOf(s.start); day < s.end; day += kDaySeconds) {
      const std::time_t t = day;
      std::tm parts{};
      gmtime_r(&t, &parts);
      // The find keeps each day once when stretches share it.
      if (parts.tm_year + 1900 == year && parts.tm_mon + 1 == month &&
          std::find(days.begin(), days.end(), day) == days.end())
        days.push_back(day);
    }
  }
  std::string record;
  for (std::size_t i = 0; i < 32; ++i) PutLE32(record, i < days.size() ? static_cast<uint32_t>(days[i]) : 0);
  return record;
}

std::string SyntheticRecording::DayRecord(int32_t dayStart, bool secondProtocol) const {
  std::string record;
  PutLE32(record, static_cast<uint32_t>(dayStart));
  std::vector<uint32_t> positions(8640, 0);
  std::vector<uint8_t> flags(8640, 0);
  for (int i = 0; i < 8640; ++i) {
    // A slot is recorded from its first recorded second on.
    for (int s = 0; s < 10; ++s) {
      const int32_t second = dayStart + i * 10 + s;
      if (!IsRecorded(second)) continue;
      positions[i] = BlockNumberAt(second);
      // Every recorded second of the slot counts: 5 frames per block over 10 recorded seconds
      // gives 50.
      int frames = 0;
      bool marked = false;
      for (int k = 0; k < 10; ++k) {
        if (!IsRecorded(dayStart + i * 10 + k)) continue;
        frames += options_.video ? options_.framesPerBlock : 1;
        for (const RecordedStretch& st : options_.stretches)
          if (dayStart + i * 10 + k >= st.start && dayStart + i * 10 + k < st.end && st.marked) marked = true;
      }
      // The cap keeps the count below bit 7, which holds the mark: 30 frames per block over 10
      // seconds gives 300, written as 127.
      flags[i] = static_cast<uint8_t>(std::min(frames, 127) | (marked ? 0x80 : 0));
      break;
    }
  }
  if (secondProtocol) {
    // Each slot is one word, with the block number above the flag byte. Zeros after the 8640 words
    // bring the record to 51,844 bytes.
    for (int i = 0; i < 8640; ++i) PutLE32(record, positions[i] << 8 | flags[i]);
    record.append(kDayRecord2dbBytes - record.size(), '\0');
  } else {
    for (int i = 0; i < 1080; ++i) record += static_cast<char>(i & 0xFF);  // bytes nobody reads
    // The filler, this word, the positions and the flag bytes follow the day start; together they
    // make 44,288 bytes.
    PutLE32(record, 0);
    for (int i = 0; i < 8640; ++i) PutLE32(record, positions[i]);
    record.append(reinterpret_cast<const char*>(flags.data()), flags.size());
  }
  return record;
}

std::string SyntheticRecording::Payload(int32_t time) const {
  // A non-negative modulo picks the colour: second −5 gives (−1 + 4) % 4 = 3.
  const std::size_t colour = static_cast<std::size_t>(((time % 4) + 4) % 4);
  if (!options_.video) return jpegs_[colour];
  const AccessUnit fixed = SeiUserDataUnit(0x5A05, AnalyticsRecords(RecordedAnalytics{}));
  std::string payload;
  // A stamped recording has no units_, so its pictures come from StampedUnits.
  const std::vector<AccessUnit> units = options_.stamp ? StampedUnits(time) : units_[colour];
  for (std::size_t i = 0; i < units.size(); ++i) {
    const int index = static_cast<int>(i);
    const AccessUnit sei =
        options_.analytics ? SeiUserDataUnit(0x5A05, AnalyticsRecords(options_.analytics(time, index))) : fixed;
    std::string frame(sei.begin(), sei.end());
    frame.append(units[i].begin(), units[i].end());
    const uint32_t length = static_cast<uint32_t>(frame.size());
    payload += static_cast<char>(length & 0xFF);
    payload += static_cast<char>((length >> 8) & 0xFF);
    payload += static_cast<char>((length >> 16) & 0xFF);
    payload += static_cast<char>(kFrameKindH264);
    PutLE32(payload, static_cast<uint32_t>(time));
    // The hundredths spread the frames over the second: 5 frames get 0, 20, 40, 60 and 80.
    PutLE32(payload, static_cast<uint32_t>(i * 100 / units.size()));
    payload += frame;
  }
  return payload;
}

std::vector<AccessUnit> SyntheticRecording::StampedUnits(int32_t time) const {
  {
    std::lock_guard<std::mutex> lock(stampedMutex_);
    const auto kept = stamped_.find(time);
    if (kept != stamped_.end()) return kept->second;
  }
  // Encoded outside the lock: other connections' seconds need not wait.
  const PaintFrame solid = SolidRgb(kRecordingColours[((time % 4) + 4) % 4]);
  std::vector<AccessUnit> units = EncodeH264(BlockEncoder(options_), [&](AVFrame* frame, int index) {
    solid(frame, index);
    options_.stamp(frame, time, index);
  });
  std::size_t bytes = 0;
  for (const AccessUnit& unit : units) bytes += unit.size();
  std::lock_guard<std::mutex> lock(stampedMutex_);
  // When two calls encode the same second at once, emplace keeps only the first, and only its
  // bytes are counted. Once 256 MiB are kept, later seconds are encoded on every call.
  if (stampedBytes_ + bytes <= kStampedBytesKept && stamped_.emplace(time, units).second) stampedBytes_ += bytes;
  return units;
}

std::string SyntheticRecording::Block(int32_t time) const {
  const uint32_t number = BlockNumberAt(time);
  if (number == 0) return {};
  const std::string payload = Payload(time);
  std::string block;
  PutLE32(block, number % 2 ? kBlockMarker : kBlockMarkerAlt);  // both markers occur
  PutLE32(block, static_cast<uint32_t>(payload.size()));
  PutLE32(block, number);
  // The previous block number is 0 at a stretch's first second.
  PutLE32(block, BlockNumberAt(time - 1));
  PutLE32(block, static_cast<uint32_t>(time));
  PutLE32(block, 0);
  return block + payload;
}

std::vector<int32_t> SyntheticRecording::SecondsFrom(int32_t time, std::size_t maxBlocks) const {
  std::vector<int32_t> seconds;
  const int32_t dayEnd = DayStartOf(time) + kDaySeconds;
  int32_t t = time;
  while (t < dayEnd && !IsRecorded(t)) ++t;
  // This stops at the first unrecorded second, so touching stretches such as [100, 110) and [110,
  // 120) run on as one.
  for (; t < dayEnd && IsRecorded(t) && seconds.size() < maxBlocks; ++t) seconds.push_back(t);
  return seconds;
}

}  // namespace orvo::test
