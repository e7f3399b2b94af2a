// The Base64 file pair: a file encoded without line breaks and decoded back
// byte for byte; a missing source is said so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/textconv.h"
#include "player/core/base64_file.h"

namespace {

TEST(Base64, EncodesAndDecodesFiles) {
  // mkdtemp replaces XXXXXX with a unique suffix and creates the folder, so separate runs do not
  // share files.
  char folder[] = "/tmp/orvo-base64-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string source = std::string(folder) + "/in.bin";
  const std::string encoded = std::string(folder) + "/in.b64";
  const std::string decoded = std::string(folder) + "/out.bin";
  std::string bytes;
  // Because 31 is odd, i * 31 modulo 256 runs through every byte value once in each 256 steps, so
  // the 1000 bytes include zero and newline bytes.
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 31);
  std::ofstream(source, std::ios::binary) << bytes;
  auto wide = [](const std::string& s) { return orvo::platform::NarrowToWide(s); };

  EXPECT_EQ(Base64EncodeFile(wide(source).c_str(), wide(encoded).c_str()), BASE64_FILE_DONE);
  std::ifstream encodedFile(encoded, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(encodedFile)), std::istreambuf_iterator<char>());
  // The encoded output is a single unbroken line.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(Base64DecodeFile(wide(encoded).c_str(), wide(decoded).c_str()), BASE64_FILE_DONE);
  std::ifstream decodedFile(decoded, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(decodedFile)), std::istreambuf_iterator<char>()), bytes);
  // A source that cannot be opened gives BASE64_FILE_CANNOT_OPEN.
  EXPECT_EQ(Base64EncodeFile(wide(std::string(folder) + "/absent").c_str(), wide(encoded).c_str()),
            BASE64_FILE_CANNOT_OPEN);

  for (const std::string& f : {source, encoded, decoded}) std::remove(f.c_str());
  rmdir(folder);
}

}  // namespace
