/*
 * Gives the open parameters value-copy semantics with owned extra data, and gives FileWriter base
 * methods that do nothing and report success.
 */
#include "player/playback/file_writer.h"

#include <cstring>

namespace {

BYTE* CopyBytes(const BYTE* data, int32_t size) {
  // Absent or empty data, or a negative size, is not copied and yields null.
  if (!data || size < 1) return nullptr;
  BYTE* copy = new BYTE[size];
  std::memcpy(copy, data, size);
  return copy;
}

}  // namespace

// Each copy owns new copies of the extra data, so the source and the copy each free only their own
// bytes; a size becomes 0 whenever no bytes were copied.
FileWriterOpenParam::FileWriterOpenParam(const FileWriterOpenParam& other)
    : VideoCodecId(other.VideoCodecId),
      Width(other.Width),
      Height(other.Height),
      TimeBaseNum(other.TimeBaseNum),
      TimeBaseDen(other.TimeBaseDen),
      GopSize(other.GopSize),
      AudioCodecId(other.AudioCodecId),
      AudioMarker(other.AudioMarker),
      Channels(other.Channels),
      SampleRate(other.SampleRate),
      VideoExtraData(CopyBytes(other.VideoExtraData, other.VideoExtraSize)),
      VideoExtraSize(VideoExtraData ? other.VideoExtraSize : 0),
      AudioExtraData(CopyBytes(other.AudioExtraData, other.AudioExtraSize)),
      AudioExtraSize(AudioExtraData ? other.AudioExtraSize : 0),
      OptionValue(other.OptionValue),
      Reserved(other.Reserved) {}

FileWriterOpenParam::~FileWriterOpenParam() {
  delete[] VideoExtraData;
  delete[] AudioExtraData;
}

// The base writer writes nothing and returns 0 for each call.
int FileWriter::Open(const char*, const FileWriterOpenParam&) { return 0; }
int FileWriter::Write(const MediaBuffer&) { return 0; }
int FileWriter::Close() { return 0; }
