// The clip file writer over FFmpeg: the container follows the file name;
// a name no container claims gets the raw video bytes. Thread rules as
// FileWriter's (file_writer.h). The destructor does not close: callers close
// first.
#pragma once

#include <cstdint>
#include <memory>

#include "player/playback/file_writer.h"

class FFFileWriter : public FileWriter {
 public:
  FFFileWriter();
  ~FFFileWriter() override;

  int Open(const char* fileName, const FileWriterOpenParam& param) override;
  int Write(const MediaBuffer& buffer) override;
  void Close() override;

 private:
  struct Muxer;  // the FFmpeg side, kept out of this header
  std::unique_ptr<Muxer> muxer_;
};
