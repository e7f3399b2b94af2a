/*
 * Streams a file through the Base64 coder. Encoding reads fixed 57-byte chunks and appends each
 * chunk's text; decoding reads the text line by line and appends each line's bytes. Both files
 * close through the unique_ptr deleter on every return, including the early error returns.
 */
#include "player/core/base64_file.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/encoding/base64.h"
#include "platform/base/textconv.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const wchar_t* path, const char* mode) {
  if (!path) return nullptr;
  return File(std::fopen(orvo::platform::WideToNarrow(path).c_str(), mode));
}

// One text line without its carriage return and line feed; false at the end.
bool ReadLine(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n') return true;
    if (c != '\r') line += static_cast<char>(c);
  }
  // A final line with no line feed is still returned; an empty line that ends in a line feed
  // returns true with nothing in it.
  return !line.empty();
}

}  // namespace

int Base64EncodeFile(const wchar_t* source, const wchar_t* target) {
  File in = OpenFile(source, "rb");
  if (!in) return BASE64_FILE_CANNOT_OPEN;
  File out = OpenFile(target, "wb");
  if (!out) return BASE64_FILE_CANNOT_OPEN;

  constexpr std::size_t kChunk = 57;  // 76 characters of text
  BYTE bytes[kChunk];
  char* text = nullptr;
  // One buffer, sized for a full chunk, serves every chunk, since a shorter last chunk never needs
  // more text.
  if (Base64AllocEncoded(kChunk, &text) == 0) return BASE64_FILE_NO_MEMORY;
  std::size_t n;
  while ((n = std::fread(bytes, 1, kChunk, in.get())) > 0) {
    const std::size_t length = Base64EncodeBuffer(bytes, n, text);
    std::fwrite(text, 1, length, out.get());
  }
  std::free(text);
  return BASE64_FILE_DONE;
}

int Base64DecodeFile(const wchar_t* source, const wchar_t* target) {
  File in = OpenFile(source, "rb");
  if (!in) return BASE64_FILE_CANNOT_OPEN;
  File out = OpenFile(target, "wb");
  if (!out) return BASE64_FILE_CANNOT_OPEN;

  std::string line;
  while (ReadLine(in.get(), line)) {
    BYTE* bytes = nullptr;
    // Each line gets its own buffer, sized from that line's text and freed after its bytes are
    // written.
    if (Base64AllocDecoded(line.c_str(), &bytes) == 0) return BASE64_FILE_NO_MEMORY;
    const std::size_t n = Base64DecodeText(line.c_str(), bytes);
    std::fwrite(bytes, 1, n, out.get());
    std::free(bytes);
  }
  return BASE64_FILE_DONE;
}
