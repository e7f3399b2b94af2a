// The cipher of the saved sign-in and the text encodings around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicemanager/storage/des_cipher.h"
#include "devicemanager/storage/text_encodings.h"
#include "platform/base/textconv.h"

namespace {

bool CountingBlock(orvo::devmgr::ChainingBlock& block) {
  for (BYTE i = 0; i < 8; ++i) block[i] = i;
  return true;
}

struct FixedChainingBlock {
  FixedChainingBlock() { orvo::devmgr::SetChainingBlockSourceForTesting(&CountingBlock); }
  ~FixedChainingBlock() { orvo::devmgr::SetChainingBlockSourceForTesting(nullptr); }
};

}  // namespace

TEST(DesCipher, MatchesTheKnownVector) {
  FixedChainingBlock fixed;
  std::vector<BYTE> out;
  ASSERT_TRUE(DesEncryptText("0 0  ", out, L"keyA.example.host", L"keyB_three_words"));
  EXPECT_EQ(Base64Encode(out.data(), out.size()), "AAECAwQFBgeABpUA5pIB6Q==");
  // Only the first four characters are key material.
  std::vector<BYTE> same;
  ASSERT_TRUE(DesEncryptText("0 0  ", same, L"keyAxxxx", L"keyByyyy"));
  EXPECT_EQ(out, same);
}

TEST(DesCipher, RoundTripsEveryLengthWithItsSize) {
  const CString k1 = L"keyA.example.host", k2 = L"keyB_three_words";
  for (std::size_t n : {0u, 7u, 8u, 119u, 200u}) {
    std::string plain;
    for (std::size_t i = 0; i < n; ++i) plain += static_cast<char>('a' + i % 26);
    std::vector<BYTE> enciphered;
    ASSERT_TRUE(DesEncryptText(plain, enciphered, k1, k2)) << n;
    EXPECT_EQ(enciphered.size(), 8 * (n / 8 + 2)) << n;
    CString back = L"unchanged";
    ASSERT_TRUE(DesDecryptText(enciphered.data(), enciphered.size(), back, k1, k2)) << n;
    EXPECT_EQ(orvo::platform::WideToNarrow(back.str()), plain) << n;
  }
  // Two encipherings of the same text differ: the chaining block is random.
  std::vector<BYTE> a, b;
  DesEncryptText("same", a, k1, k2);
  DesEncryptText("same", b, k1, k2);
  EXPECT_NE(a, b);
}

TEST(DesCipher, RefusesShortInputAndShortKeys) {
  const BYTE fifteen[15] = {};
  CString out = L"kept";
  EXPECT_FALSE(DesDecryptText(fifteen, sizeof fifteen, out, L"keyA", L"keyB"));
  EXPECT_EQ(out, L"kept");
  std::vector<BYTE> enciphered;
  EXPECT_FALSE(DesEncryptText("x", enciphered, L"abc", L"keyB"));
  EXPECT_TRUE(enciphered.empty());
}

TEST(DesCipher, KeepsPlainBytesWhosePadIsNotValid) {
  // Without its pad block the text ends in "h", which is no pad value.
  FixedChainingBlock fixed;
  std::vector<BYTE> enciphered;
  ASSERT_TRUE(DesEncryptText("abcdefgh", enciphered, L"keyA", L"keyB"));
  enciphered.resize(16);  // drop the pad block: the plain block stays whole
  CString out;
  ASSERT_TRUE(DesDecryptText(enciphered.data(), enciphered.size(), out, L"keyA", L"keyB"));
  EXPECT_EQ(out, L"abcdefgh");

  // A last byte of 3 whose two bytes before are not 3 is no pad either: the
  // chaining block is changed so the first pad byte reads 'Z'.
  ASSERT_TRUE(DesEncryptText("abcde", enciphered, L"keyA", L"keyB"));
  enciphered[5] ^= 0x03 ^ 'Z';
  ASSERT_TRUE(DesDecryptText(enciphered.data(), enciphered.size(), out, L"keyA", L"keyB"));
  EXPECT_EQ(out, CString(L"abcdeZ\x03\x03"));
}

TEST(TextEncodings, Base64AndUrlForms) {
  EXPECT_EQ(Base64Encode(reinterpret_cast<const BYTE*>("abc"), 3), "YWJj");
  EXPECT_EQ(Base64Encode(reinterpret_cast<const BYTE*>("ab"), 2), "YWI=");
  EXPECT_EQ(Base64Encode(reinterpret_cast<const BYTE*>("a"), 1), "YQ==");
  EXPECT_EQ(Base64Decode("YW\r\nJj Y Q=="), "abca");

  EXPECT_EQ(UrlEncode("a b+c"), "a+b%2Bc");
  EXPECT_EQ(UrlEncode("a~b"), "a%7Eb");
  EXPECT_EQ(UrlEncode(" \t\n\v\f\r"), "++++++");
  EXPECT_EQ(UrlEncode("Az09-._"), "Az09-._");
  EXPECT_EQ(UrlEncode("\xED\x95\x9C"), "%ED%95%9C");  // a non-ASCII character, byte by byte

  EXPECT_EQ(Utf8ToWide("\xED\x95\x9C\xEA\xB8\x80"), L"\uD55C\uAE00");
  EXPECT_EQ(Utf8ToWide(""), L"");
}

TEST(TextEncodings, CopyToCharBufferNeverCutsACharacter) {
  char buffer[255];
  EXPECT_TRUE(CopyToCharBuffer(buffer, L"short"));
  EXPECT_STREQ(buffer, "short");
  CString longText(L'a', 253);
  longText += L"\uD55C";  // 3 bytes: 253 + 3 > 254
  EXPECT_FALSE(CopyToCharBuffer(buffer, longText));
  EXPECT_EQ(std::string(buffer), std::string(253, 'a'));
}
