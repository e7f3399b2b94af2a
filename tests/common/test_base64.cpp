// Base64: the size formulas, the encoder, the decoder and its handling of
// malformed text (never a byte past the buffer it sized; ASan checks).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/encoding/base64.h"

namespace {

std::string Encode(const std::string& bytes) {
  std::vector<char> out(Base64EncodedBufferSize(bytes.size()));
  const std::size_t n = Base64EncodeBuffer(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), out.data());
  EXPECT_EQ(out[n], '\0');
  return std::string(out.data(), n);
}

// Decodes into a heap block of exactly the size the formula gives.
std::string Decode(const std::string& text) {
  const std::size_t size = Base64DecodedBufferSize(text.c_str());
  std::unique_ptr<BYTE[]> out(new BYTE[size]);
  const std::size_t n = Base64DecodeText(text.c_str(), out.get());
  EXPECT_LT(n, size);
  return std::string(reinterpret_cast<const char*>(out.get()), n);
}

TEST(Base64, BufferSizes) {
  EXPECT_EQ(Base64EncodedBufferSize(0), 1u);
  EXPECT_EQ(Base64EncodedBufferSize(3), 5u);
  EXPECT_EQ(Base64EncodedBufferSize(57), 79u);
  EXPECT_EQ(Base64EncodedBufferSize(60), 83u);
  EXPECT_EQ(Base64DecodedBufferSize("TWFu"), 4u);
  EXPECT_EQ(Base64DecodedBufferSize("TWE="), 3u);
  EXPECT_EQ(Base64DecodedBufferSize("TQ=="), 2u);
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"{}", "e30="},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(Encode(bytes), text);
    EXPECT_EQ(Decode(text), bytes);
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(Decode(Encode(all)), all);
  EXPECT_EQ(Encode(std::string(100, 'x')).find('\n'), std::string::npos);
}

TEST(Base64, SkipsForeignCharactersAndDropsAPartialGroup) {
  EXPECT_EQ(Decode("Zm9v\r\nYmFy"), "foobar");  // line breaks inside change nothing
  EXPECT_EQ(Decode("Zm 9v*Ym\tFy!"), "foobar");
  EXPECT_EQ(Decode("QUJDQUJD=="), "ABCABC");    // stray padding: a partial group
  EXPECT_EQ(Decode("Zm9vYg"), "foo");           // length not a multiple of 4
  EXPECT_EQ(Decode("Z"), "");
  EXPECT_EQ(Decode("===="), std::string(1, '\0'));
  EXPECT_EQ(Base64DecodedBufferSize("QUJDQUJD=="), 7u);
}

TEST(Base64, AllocatesZeroedBuffers) {
  char* text = nullptr;
  EXPECT_EQ(Base64AllocEncoded(4, &text), 9u);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], '\0');
  std::free(text);
  BYTE* bytes = nullptr;
  EXPECT_EQ(Base64AllocDecoded("Zm9vYg==", &bytes), 5u);
  ASSERT_NE(bytes, nullptr);
  std::free(bytes);
}

}  // namespace
