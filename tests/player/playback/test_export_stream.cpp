// The export's block and frame reading: the stretch's bounds, the frame-rate
// measurement and the lengths checked before any copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/playback/export_stream.h"

namespace {

constexpr int32_t kStart = 1709625600;
constexpr int kConfiguredRate = 12;  // the clip's rate when none is measured

struct RecordingSink : ExportFrameSink {
  void OpenWriter(double frameRate) override { rates.push_back(frameRate); }
  void WriteFrame(const CVideoFrame& frame) override {
    written.emplace_back(reinterpret_cast<char*>(frame.Data), frame.Size);
  }
  bool Running() override { return running; }
  std::vector<double> rates;
  std::vector<std::string> written;
  bool running = true;
};

void PutWord(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

struct Frame {
  int32_t time;
  int hundredths;
  std::string data;
  uint32_t claimedLength = 0;  // 0: the data's length
};

std::string Block(const std::vector<Frame>& frames, uint32_t marker = 0xC8FFFFFF) {
  std::string payload;
  for (const Frame& f : frames) {
    PutWord(payload, (f.claimedLength ? f.claimedLength : f.data.size()) | 0x12000000u);
    PutWord(payload, static_cast<uint32_t>(f.time));
    PutWord(payload, static_cast<uint32_t>(f.hundredths));
    payload += f.data;
  }
  std::string block;
  PutWord(block, marker);
  PutWord(block, static_cast<uint32_t>(payload.size()));
  for (int i = 0; i < 4; ++i) PutWord(block, 0);
  return block + payload;
}

bool Feed(ExportStreamParser& parser, const std::string& bytes, std::size_t piece = 7) {
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::string part = bytes.substr(at, piece);
    if (!parser.Feed(reinterpret_cast<const BYTE*>(part.data()), static_cast<int>(part.size()))) return false;
  }
  return true;
}

TEST(ExportStream, FramesInPiecesAreKeptUntilTheRateIsMeasuredThenWrittenInOrder) {
  RecordingSink sink;
  ExportStreamParser parser(kStart, 60, 4, kConfiguredRate, sink);
  EXPECT_TRUE(Feed(parser, Block({{kStart, 0, "a"}, {kStart, 20, "bb"}, {kStart, 40, "c"}})));
  EXPECT_TRUE(sink.written.empty());
  EXPECT_TRUE(Feed(parser, Block({{kStart, 60, "d"}, {kStart, 80, "e"}}, 0xC9FFFFFF)));
  ASSERT_EQ(sink.rates.size(), 1u);
  EXPECT_DOUBLE_EQ(sink.rates[0], 4 / 0.6);  // four frames over three 200-ms intervals
  EXPECT_EQ(sink.written, (std::vector<std::string>{"a", "bb", "c", "d", "e"}));
}

TEST(ExportStream, AZeroIntervalAtTheWarmUpAsksForTheConfiguredRate) {
  RecordingSink sink;
  ExportStreamParser parser(kStart, 60, 3, kConfiguredRate, sink);
  EXPECT_TRUE(Feed(parser, Block({{kStart, 0, "a"}, {kStart, 0, "b"}, {kStart, 0, "c"}})));
  EXPECT_EQ(sink.rates, std::vector<double>{0.0});
  EXPECT_EQ(sink.written.size(), 3u);
}

TEST(ExportStream, TheStreamEndsAtTheStretchsBoundsAndAtBadLengths) {
  struct Case {
    const char* name;
    std::string stream;
    std::size_t framesKept;
  };
  const Case cases[] = {
      {"first frame 16 s late", Block({{kStart + 16, 0, "a"}}), 0},
      {"first frame 15 s early is taken", Block({{kStart - 15, 0, "a"}}), 1},
      {"past the end", Block({{kStart, 0, "a"}, {kStart + 61, 0, "b"}}), 1},
      {"another marker", Block({{kStart, 0, "a"}}) + Block({{kStart, 50, "b"}}, 0xC7FFFFFF), 1},
      {"length past the block", Block({{kStart, 0, "a"}, {kStart, 50, "b", 100}}), 1},
      {"length 0", Block({{kStart, 0, "a"}, {kStart, 50, "", 0}}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    ExportStreamParser parser(kStart, 60, 1000, kConfiguredRate, sink);
    Feed(parser, c.stream);
    EXPECT_EQ(parser.frameCount(), static_cast<int>(c.framesKept));
    parser.Finish();
    EXPECT_TRUE(sink.rates.empty());  // no interval measured: nothing is written
    EXPECT_TRUE(sink.written.empty());
  }
}

// A block that fills the block buffer exactly is read whole; one byte more
// ends the stream at its header, before anything is copied.
TEST(ExportStream, ABlockLongerThanTheBlockBufferEndsTheStream) {
  constexpr int kFrames = 30;
  constexpr uint32_t kFrameLength = EXPORT_BLOCK_BUFFER_SIZE / kFrames - EXPORT_FRAME_HEADER_SIZE;
  static_assert(kFrameLength <= EXPORT_MAX_FRAME);
  std::vector<Frame> frames;
  for (int i = 0; i < kFrames; ++i) frames.push_back({kStart, i, std::string(kFrameLength, char('a' + i))});
  const std::string whole = Block(frames);
  ASSERT_EQ(whole.size(), std::size_t{EXPORT_BLOCK_HEADER_SIZE} + EXPORT_BLOCK_BUFFER_SIZE);
  std::string longer = whole + 'x';
  longer[4] = static_cast<char>(longer[4] + 1);  // the length field, little-endian, says one byte more
  for (const bool tooLong : {false, true}) {
    SCOPED_TRACE(tooLong ? "one byte over" : "exactly the buffer");
    RecordingSink sink;
    ExportStreamParser parser(kStart, 60, 1000, kConfiguredRate, sink);
    EXPECT_EQ(Feed(parser, tooLong ? longer : whole, 1 << 16), !tooLong);
    EXPECT_EQ(parser.frameCount(), tooLong ? 0 : kFrames);
  }
}

TEST(ExportStream, AStopEndsTheStreamAndTheFramesSoFarAreWritten) {
  RecordingSink sink;
  ExportStreamParser parser(kStart, 60, 1000, kConfiguredRate, sink);
  EXPECT_TRUE(Feed(parser, Block({{kStart, 0, "a"}, {kStart, 20, "b"}})));
  sink.running = false;
  EXPECT_FALSE(Feed(parser, Block({{kStart, 40, "c"}})));
  parser.Finish();
  EXPECT_EQ(sink.written, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(sink.rates.size(), 1u);
  EXPECT_DOUBLE_EQ(sink.rates[0], 2 / 0.2);
}

// Large frames reach the byte bound of the warm-up long before its frame
// count: the writer opens there with the rate of the frames that arrived,
// and nothing stays kept once the stream ends.
TEST(ExportStream, TheWarmUpHoldsAtMostItsBytesAndTheRateComesFromWhatArrived) {
  struct BoundSink : RecordingSink {
    ExportStreamParser* parser = nullptr;
    std::size_t keptAtOpen = 0;
    void OpenWriter(double frameRate) override {
      keptAtOpen = parser->keptBytes();
      RecordingSink::OpenWriter(frameRate);
    }
    void WriteFrame(const CVideoFrame& frame) override { written.emplace_back(1, static_cast<char>(frame.Data[0])); }
  } sink;
  ExportStreamParser parser(kStart, 60, EXPORT_WARM_UP_DIRECT, kConfiguredRate, sink);
  sink.parser = &parser;
  const std::size_t frameBytes = EXPORT_MAX_FRAME;
  const int framesToBound = static_cast<int>((EXPORT_WARM_UP_BYTES + frameBytes - 1) / frameBytes);
  for (int i = 0; i < framesToBound + 4; ++i) {
    SCOPED_TRACE(i);
    // Five frames a second.
    const std::string block =
        Block({{kStart + i / 5, (i % 5) * 20, std::string(frameBytes, static_cast<char>('a' + i % 26))}});
    ASSERT_TRUE(Feed(parser, block, 1 << 20));
    EXPECT_LE(parser.keptBytes(), EXPORT_WARM_UP_BYTES);
    EXPECT_EQ(sink.rates.size(), i + 1 >= framesToBound ? 1u : 0u);
  }
  EXPECT_GE(sink.keptAtOpen + frameBytes, EXPORT_WARM_UP_BYTES);
  EXPECT_DOUBLE_EQ(sink.rates[0], framesToBound / ((framesToBound - 1) * 0.2));
  EXPECT_EQ(sink.written.size(), static_cast<std::size_t>(framesToBound + 4));
  EXPECT_EQ(sink.written[framesToBound + 3], std::string(1, static_cast<char>('a' + (framesToBound + 3) % 26)));
  EXPECT_EQ(parser.keptBytes(), 0u);
}

// A recorder that sends the stretch's frames again and again never passes
// its end: the stream ends once it brought twice the frames the stretch
// (with the first frame's 15 s and the last second) holds at the clip's
// rate, the measured one or, without a measured interval, the configured.
TEST(ExportStream, AStreamThatRepeatsTheStretchEndsAtTwiceWhatItHolds) {
  struct Case {
    const char* name;
    int hundredthsStep;  // between the frames of a second, four a second
    int limit;
  };
  const Case cases[] = {
      {"measured: four frames over 750 ms, 5 a second", 25, 2 * 5 * (60 + 15 + 1)},
      {"no interval: the configured rate", 0, 2 * kConfiguredRate * (60 + 15 + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct CountingSink : RecordingSink {
      void WriteFrame(const CVideoFrame&) override { ++writtenCount; }
      int writtenCount = 0;
    } sink;
    ExportStreamParser parser(kStart, 60, 4, kConfiguredRate, sink);
    int fed = 0;
    for (; fed < 10 * c.limit; ++fed) {
      // The stretch's first ten seconds, over and over.
      if (!Feed(parser, Block({{kStart + (fed / 4) % 10, (fed % 4) * c.hundredthsStep, "f"}}), 64)) break;
    }
    parser.Finish();
    EXPECT_TRUE(parser.overran());
    EXPECT_EQ(fed, c.limit);
    EXPECT_EQ(sink.writtenCount, c.limit);
  }
  // A stream that stays within the limit is not cut.
  RecordingSink sink;
  ExportStreamParser parser(kStart, 60, 4, kConfiguredRate, sink);
  EXPECT_TRUE(Feed(parser, Block({{kStart, 0, "a"}, {kStart, 25, "b"}, {kStart, 50, "c"}, {kStart, 75, "d"}})));
  parser.Finish();
  EXPECT_FALSE(parser.overran());
}

}  // namespace
