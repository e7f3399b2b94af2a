// Base64 for the fakes, from OpenSSL, so that the fakes check the
// product's own Base64 instead of sharing it.
#pragma once

#include <string>

namespace orvo::test {

std::string EncodeBase64(const std::string& bytes);
// Decodes standard Base64 without line breaks; empty for malformed text.
std::string DecodeBase64(const std::string& text);

}  // namespace orvo::test
