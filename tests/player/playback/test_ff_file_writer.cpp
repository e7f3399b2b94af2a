// The clip writer's files read back by libavformat: container by name,
// codec, frame count and duration, and the raw fallback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "peers/h264_test_encoder.h"
#include "player/playback/ff_file_writer.h"
#include "tests/support/clip_probe.h"
#include "tests/support/program_folder.h"

namespace orvo::test {
namespace {

constexpr int kFrames = 30;
constexpr int kRate = 15;

const std::vector<AccessUnit>& Units() {
  static const std::vector<AccessUnit> units = EncodeH264(
      {.width = 64, .height = 48, .fps = kRate, .frames = kFrames, .gop = 10}, [](AVFrame* frame, int index) {
        for (int y = 0; y < frame->height; ++y)
          std::memset(frame->data[0] + y * frame->linesize[0], index * 8, frame->width);
        for (int p = 1; p < 3; ++p) {
          for (int y = 0; y < frame->height / 2; ++y)
            std::memset(frame->data[p] + y * frame->linesize[p], 128, frame->width / 2);
        }
      });
  return units;
}

// Writes one unit as a video packet stamped `stamp`.
int WriteUnit(FileWriter& writer, const AccessUnit& unit, int64_t stamp) {
  MediaBuffer buffer;
  buffer.Type = MEDIA_VIDEO;
  buffer.Data = new BYTE[unit.size()];
  std::memcpy(buffer.Data, unit.data(), unit.size());
  buffer.Size = static_cast<int32_t>(unit.size());
  buffer.Pts = stamp;
  buffer.Dts = stamp;
  return writer.Write(buffer);
}

// Writes every unit as the export does: stamps 0, key flag 0.
void WriteUnits(FileWriter& writer, int64_t stamp = 0) {
  for (const AccessUnit& unit : Units()) EXPECT_GE(WriteUnit(writer, unit, stamp), 0);
}

FileWriterOpenParam ExportParam() {
  FileWriterOpenParam param;
  param.VideoCodecId = kVideoCodecH264;
  param.Width = 64;
  param.Height = 48;
  param.TimeBaseDen = kRate;
  return param;
}

TEST(ClipWriter, ContainersChosenByNameReadBackWithEveryFrameAtTheStreamsRate) {
  ProgramFolder folder;
  for (const char* name : {"clip.avi", "clip.mp4"}) {
    SCOPED_TRACE(name);
    for (int64_t stamp : {int64_t{0}, int64_t{-1}}) {  // equal stamps on every packet, and "none"
      const std::string path = folder.path() + "/" + name;
      FFFileWriter writer;
      ASSERT_EQ(writer.Open(path.c_str(), ExportParam()), 0);
      WriteUnits(writer, stamp);
      writer.Close();
      const ClipInfo info = ProbeClip(path);
      ASSERT_TRUE(info.opened);
      EXPECT_EQ(info.codec, AV_CODEC_ID_H264);
      EXPECT_EQ(info.packets, kFrames);
      EXPECT_EQ(info.decodedPictures, kFrames);
      EXPECT_EQ(info.width, 64);
      EXPECT_NEAR(info.seconds, double(kFrames) / kRate, 1.0 / kRate);
    }
  }
}

// The picture size an AVI clip's main header states: the given one, and
// 1280 x 720 when none is given.
TEST(ClipWriter, TheClipStatesItsSizeAnd1280By720WhenNoneIsGiven) {
  ProgramFolder folder;
  struct Case {
    int width, height;
    uint32_t stated[2];
  };
  for (const Case& c : {Case{64, 48, {64, 48}}, Case{0, 0, {1280, 720}}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::string path = folder.path() + "/sized.avi";
    FFFileWriter writer;
    FileWriterOpenParam param = ExportParam();
    param.Width = c.width;
    param.Height = c.height;
    ASSERT_EQ(writer.Open(path.c_str(), param), 0);
    WriteUnits(writer);
    writer.Close();
    std::ifstream file(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    // "avih", its size, then ten 32-bit fields: width and height are the
    // ninth and tenth.
    const std::size_t header = bytes.find("avih");
    ASSERT_NE(header, std::string::npos);
    ASSERT_GE(bytes.size(), header + 48);
    uint32_t stated[2];
    std::memcpy(stated, bytes.data() + header + 40, sizeof stated);
    EXPECT_EQ(stated[0], c.stated[0]);
    EXPECT_EQ(stated[1], c.stated[1]);
  }
}

TEST(ClipWriter, MillisecondStampsSetTheTiming) {
  ProgramFolder folder;
  const std::string path = folder.path() + "/timed.mp4";
  FFFileWriter writer;
  FileWriterOpenParam param = ExportParam();
  param.TimeBaseDen = 1000;
  ASSERT_EQ(writer.Open(path.c_str(), param), 0);
  int64_t stamp = 5000;  // the first packet's stamp is the base
  for (const AccessUnit& unit : Units()) {
    ASSERT_EQ(WriteUnit(writer, unit, stamp), 0);
    stamp += 200;  // five a second
  }
  writer.Close();
  const ClipInfo info = ProbeClip(path);
  EXPECT_EQ(info.packets, kFrames);
  EXPECT_NEAR(info.seconds, kFrames / 5.0, 0.25);
}

TEST(ClipWriter, ANameNoContainerClaimsGetsTheRawVideoBytes) {
  ProgramFolder folder;
  const std::string path = folder.path() + "/clip.unknownext";
  FFFileWriter writer;
  ASSERT_EQ(writer.Open(path.c_str(), ExportParam()), 0);
  WriteUnits(writer);
  MediaBuffer audio;
  audio.Type = MEDIA_AUDIO;
  EXPECT_EQ(writer.Write(audio), -1);
  writer.Close();
  std::string expected;
  for (const AccessUnit& unit : Units()) expected.append(unit.begin(), unit.end());
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected);
  const ClipInfo info = ProbeClip(path);  // libavformat finds raw H.264 in it
  EXPECT_EQ(info.codec, AV_CODEC_ID_H264);
  EXPECT_EQ(info.decodedPictures, kFrames);
}

TEST(ClipWriter, RefusesWhatHasNoStreamAndWritesNothingBeforeOpen) {
  ProgramFolder folder;
  FFFileWriter writer;
  MediaBuffer video;
  video.Type = MEDIA_VIDEO;
  EXPECT_EQ(writer.Write(video), -1);  // never opened
  writer.Close();
  const std::string path = folder.path() + "/clip.avi";
  FileWriterOpenParam param = ExportParam();
  param.AudioCodecId = AV_CODEC_ID_PCM_S16LE;  // marker -1: no audio stream
  ASSERT_EQ(writer.Open(path.c_str(), param), 0);
  MediaBuffer audio;
  audio.Type = MEDIA_AUDIO;
  EXPECT_EQ(writer.Write(audio), -1);
  MediaBuffer other;
  other.Type = 3;
  EXPECT_EQ(writer.Write(other), -1);
  writer.Close();
  EXPECT_EQ(writer.Open((folder.path() + "/missing/clip.avi").c_str(), ExportParam()), -1);
  writer.Close();
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A clip that must be new takes a free name only: an existing file keeps
// its bytes, a link is not followed; the clip it makes is the same AVI.
TEST(ClipWriter, ANewClipNeverTruncatesAFileOrFollowsALink) {
  ProgramFolder folder;
  const std::string taken = folder.path() + "/taken.avi";
  const std::string outside = folder.path() + "/outside.txt";
  const std::string link = folder.path() + "/link.avi";
  const std::string dangling = folder.path() + "/dangling.avi";
  std::ofstream(taken) << "earlier clip";
  std::ofstream(outside) << "not ours";
  ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
  ASSERT_EQ(symlink((folder.path() + "/nowhere.txt").c_str(), dangling.c_str()), 0);
  for (const std::string& path : {taken, link, dangling}) {
    SCOPED_TRACE(path);
    FFFileWriter writer;
    EXPECT_EQ(writer.OpenNew(path.c_str(), ExportParam()), FILE_WRITER_NAME_TAKEN);
    EXPECT_EQ(writer.Close(), 0);
  }
  EXPECT_EQ(Contents(taken), "earlier clip");
  EXPECT_EQ(Contents(outside), "not ours");
  EXPECT_NE(access((folder.path() + "/nowhere.txt").c_str(), F_OK), 0);

  const std::string fresh = folder.path() + "/fresh.avi";
  FFFileWriter writer;
  ASSERT_EQ(writer.OpenNew(fresh.c_str(), ExportParam()), 0);
  WriteUnits(writer);
  EXPECT_EQ(writer.Close(), 0);
  const ClipInfo info = ProbeClip(fresh);
  ASSERT_TRUE(info.opened);
  EXPECT_EQ(info.codec, AV_CODEC_ID_H264);
  EXPECT_EQ(info.packets, kFrames);
  EXPECT_EQ(info.decodedPictures, kFrames);
  EXPECT_NEAR(info.seconds, double(kFrames) / kRate, 1.0 / kRate);

  // A folder that is not there: a failure, not a taken name.
  EXPECT_EQ(writer.OpenNew((folder.path() + "/missing/clip.avi").c_str(), ExportParam()), -1);
}

}  // namespace
}  // namespace orvo::test
