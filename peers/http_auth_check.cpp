/*
 * AuthChallenge builds a WWW-Authenticate value, and CheckAuthorization checks an Authorization
 * value against it. Both use the fixed kFakeRealm and kFakeNonce, so Digest credentials pass only
 * for that realm and nonce. Basic credentials are Base64-decoded and compared with user:password.
 * Digest credentials are split into fields, and their response is recomputed as MD5 over HA1, the
 * nonce and HA2.
 */
#include "peers/http_auth_check.h"

#include <openssl/evp.h>
#include <strings.h>

#include <map>

#include "peers/peer_base64.h"

namespace orvo::test {

namespace {

// Lower-case hex of the MD5 digest: 16 bytes give 32 characters.
std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first, so the byte 0x3a becomes "3a".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

// The name=value and name="value" pairs of a Digest credential.
std::map<std::string, std::string> DigestFields(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::size_t i = 0;
  // Skips spaces and commas, takes the name up to '=', then a quoted value up to the next quote or
  // a bare value up to the next comma. For example, `username="admin", nc=00000001` gives
  // username=admin and nc=00000001.
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    const std::size_t eq = text.find('=', i);
    // Text after the last '=' is dropped.
    if (eq == std::string::npos) break;
    const std::string name = text.substr(i, eq - i);
    i = eq + 1;
    std::string value;
    if (i < text.size() && text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      // With no closing quote, the value runs to the end of the text.
      value = text.substr(i + 1, close - i - 1);
      i = close == std::string::npos ? text.size() : close + 1;
    } else {
      const std::size_t comma = text.find(',', i);
      value = text.substr(i, comma - i);
      i = comma == std::string::npos ? text.size() : comma;
    }
    // A repeated name keeps its last value.
    fields[name] = value;
  }
  return fields;
}

bool StartsWithScheme(const std::string& value, const std::string& scheme) {
  // The scheme is matched without regard to case and must be followed by a space. "Basic " gives
  // empty credentials.
  return value.size() > scheme.size() && strncasecmp(value.c_str(), scheme.c_str(), scheme.size()) == 0 &&
         value[scheme.size()] == ' ';
}

}  // namespace

std::string AuthChallenge(const std::string& scheme) {
  // Any scheme other than Digest, in any case, gets the Basic challenge.
  if (strcasecmp(scheme.c_str(), "Digest") == 0) {
    return std::string("Digest realm=\"") + kFakeRealm + "\", qop=\"auth\", nonce=\"" + kFakeNonce +
           "\", algorithm=MD5";
  }
  return std::string("Basic realm=\"") + kFakeRealm + "\"";
}

bool CheckAuthorization(const std::string& authorization, const std::string& scheme, const std::string& method,
                        const std::string& user, const std::string& password) {
  if (!StartsWithScheme(authorization, scheme)) return false;
  const std::string credentials = authorization.substr(scheme.size() + 1);
  // user:password is never empty, so malformed Base64, which decodes to empty, always fails.
  if (strcasecmp(scheme.c_str(), "Basic") == 0) return DecodeBase64(credentials) == user + ":" + password;

  // Every scheme other than Basic is checked as Digest. operator[] reads missing fields as empty.
  std::map<std::string, std::string> f = DigestFields(credentials);
  if (f["username"] != user || f["realm"] != kFakeRealm || f["nonce"] != kFakeNonce) return false;
  const std::string ha1 = Md5Hex(user + ":" + kFakeRealm + ":" + password);
  // HA2 uses the client's own uri field, which is not compared with the request target.
  const std::string ha2 = Md5Hex(method + ":" + f["uri"]);
  // Without qop, the response is MD5(HA1:nonce:HA2). With qop, the client's nc, cnonce and qop are
  // placed between the nonce and HA2.
  const std::string expected =
      f["qop"].empty() ? Md5Hex(ha1 + ":" + kFakeNonce + ":" + ha2)
                       : Md5Hex(ha1 + ":" + kFakeNonce + ":" + f["nc"] + ":" + f["cnonce"] + ":" + f["qop"] + ":" + ha2);
  // An exact comparison, so only lower-case hex responses pass.
  return f["response"] == expected;
}

}  // namespace orvo::test
