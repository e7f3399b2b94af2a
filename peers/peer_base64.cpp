/*
 * Both functions wrap OpenSSL's block routines, which work without line breaks. DecodeBase64
 * corrects the decoded length for padding.
 */
#include "peers/peer_base64.h"

#include <openssl/evp.h>

#include <vector>

namespace orvo::test {

std::string EncodeBase64(const std::string& bytes) {
  // Four characters per three bytes, rounded up, plus one for the terminator that EVP_EncodeBlock
  // writes. For 5 bytes: 4 * 2 + 1 = 9.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

std::string DecodeBase64(const std::string& text) {
  // Decoded bytes never exceed the text's length, so this leaves room.
  std::vector<unsigned char> out(text.size() + 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return {};
  std::size_t length = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts the padding as zero bytes.
  if (!text.empty() && text.back() == '=') --length;
  // "YWI=" decodes to 3 bytes, less one for "ab"; "YQ==" decodes to 3, less two for "a".
  if (text.size() > 1 && text[text.size() - 2] == '=') --length;
  return std::string(reinterpret_cast<const char*>(out.data()), length);
}

}  // namespace orvo::test
