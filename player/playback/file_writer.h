// The clip file writer: compressed media packets into a container file.
// `FileWriter` is the interface, `FileWriterOpenParam` the streams to make,
// `MediaBuffer` one packet. The base versions do nothing.
//
// Threads: one call at a time. The export dialog opens and closes its writer
// on its window thread and writes from its export thread, never at once
// (the close comes after the thread ended). The owner deletes the writer
// after Close.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

// The FFmpeg id of H.264, the codec of the exported clips.
constexpr int32_t kVideoCodecH264 = 27;

struct FileWriterOpenParam {
  FileWriterOpenParam() = default;
  FileWriterOpenParam(const FileWriterOpenParam& other);
  FileWriterOpenParam& operator=(const FileWriterOpenParam&) = delete;
  ~FileWriterOpenParam();

  int32_t VideoCodecId = 0;  // 0: no video stream
  int32_t Width = 0;         // 0 is taken as 1280
  int32_t Height = 0;        // 0 is taken as 720
  int32_t TimeBaseNum = 1;
  int32_t TimeBaseDen = 30;  // 0 makes the time base 1/30 and the GOP 30
  int32_t GopSize = 30;
  int32_t AudioCodecId = 0;  // 0: no audio stream
  int32_t AudioMarker = -1;  // -1: no audio stream even with an audio codec id
  int32_t Channels = 0;
  int32_t SampleRate = 0;          // 0 is taken as 44100
  BYTE* VideoExtraData = nullptr;  // owned (new[]): codec configuration
  int32_t VideoExtraSize = 0;
  BYTE* AudioExtraData = nullptr;  // owned (new[])
  int32_t AudioExtraSize = 0;
  int32_t OptionValue = 0;  // copied into the writer, not read
  int32_t Reserved = 0;
};

enum MediaType : int32_t { MEDIA_VIDEO = 1, MEDIA_AUDIO = 2 };

struct MediaBuffer {
  MediaBuffer() = default;
  MediaBuffer(const MediaBuffer&) = delete;
  MediaBuffer& operator=(const MediaBuffer&) = delete;
  ~MediaBuffer() { delete[] Data; }

  int32_t Type = 0;      // MediaType; others are refused
  BYTE* Data = nullptr;  // owned (new[])
  int32_t Size = 0;
  int32_t KeyFlag = 0;  // 1: key frame (video)
  int64_t Pts = 0;      // milliseconds; -1: none
  int64_t Dts = 0;      // milliseconds; -1: none
};

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // 0 on success, -1 on failure.
  virtual int Open(const char* fileName, const FileWriterOpenParam& param);
  // The muxer's result (0 or negative), 1 for bytes written raw, -1 for a
  // refused packet.
  virtual int Write(const MediaBuffer& buffer);
  // Finishes and releases the file; harmless on a writer that never opened.
  // 0, or -1 when the file could not be finished (a write, the trailer or
  // the last flush failed): it is then not a whole clip.
  virtual int Close();

 protected:
  int64_t firstPts_ = 0;  // milliseconds; 0 = not yet taken
  int64_t firstDts_ = 0;
  int32_t optionValue_ = 0;
};
