/*
 * Wraps the shared Base64 routines in std::string results, form-encodes the sign-in body, and
 * converts between wide and narrow text. CopyToCharBuffer bounds a narrow copy to the fixed
 * 255-byte buffers that the saved sign-in reader uses.
 */
#include "devicemanager/storage/text_encodings.h"

#include <cstring>
#include <vector>

#include "common/encoding/base64.h"
#include "platform/base/textconv.h"

std::size_t Base64EncodedLength(std::size_t count) { return 4 * ((count + 2) / 3) + 1; }

std::string Base64Encode(const BYTE* bytes, std::size_t count) {
  // The buffer is zero-filled, and only the n characters that the encoder reports are kept.
  std::vector<char> out(Base64EncodedBufferSize(count), 0);
  const std::size_t n = Base64EncodeBuffer(bytes, count, out.data());
  return std::string(out.data(), n);
}

std::string Base64Decode(std::string_view text) {
  // The decoder reads a terminated text, so the view is copied first.
  const std::string terminated(text);
  std::vector<BYTE> out(Base64DecodedBufferSize(terminated.c_str()), 0);
  const std::size_t n = Base64DecodeText(terminated.c_str(), out.data());
  return std::string(reinterpret_cast<const char*>(out.data()), n);
}

std::string UrlEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ' || (c >= '\t' && c <= '\r')) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

CString Utf8ToWide(std::string_view text) { return CString(orvo::platform::NarrowToWide(text)); }

bool CopyToCharBuffer(char (&destination)[255], const CString& text) {
  const std::string narrow = orvo::platform::WideToNarrow(text.str());
  std::size_t n = narrow.size();
  // The 255th byte is kept for the terminator.
  const bool fits = n <= 254;
  if (!fits) {
    n = 254;
    // Back off to the start of the UTF-8 character that would be cut.
    while (n > 0 && (static_cast<unsigned char>(narrow[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(destination, narrow.data(), n);
  destination[n] = '\0';
  return fits;
}
