// The clip file writer over FFmpeg: the container follows the file name;
// a name no container claims gets the raw video bytes. Thread rules as
// FileWriter's (file_writer.h). The destructor does not close: callers close
// first.
#pragma once

#include <cstdint>
#include <memory>

#include "player/playback/file_writer.h"

// What OpenNew returns when the name is taken (a file or a link).
constexpr int FILE_WRITER_NAME_TAKEN = -2;

class FFFileWriter : public FileWriter {
 public:
  FFFileWriter();
  ~FFFileWriter() override;

  int Open(const char* fileName, const FileWriterOpenParam& param) override;
  // As Open, for a file that must be new: it is created exclusively, so an
  // existing file of that name is never truncated and a link of that name
  // never followed (FILE_WRITER_NAME_TAKEN). The muxer writes through the
  // descriptor created here. When the open fails after the file was made,
  // the file is removed again.
  int OpenNew(const char* fileName, const FileWriterOpenParam& param);
  int Write(const MediaBuffer& buffer) override;
  int Close() override;

 private:
  // Open's work; with `descriptor` >= 0 (taken over) the output goes there,
  // else to the file the name opens.
  int OpenOutput(const char* fileName, const FileWriterOpenParam& param, int descriptor);

  struct Muxer;  // the FFmpeg side, kept out of this header
  std::unique_ptr<Muxer> muxer_;
};
