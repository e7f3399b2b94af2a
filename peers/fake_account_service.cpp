/*
 * Builds the JSON reply bodies of the account service and, for as long as the fake lives, hands
 * the network layer the test authority's PEM file as its CA bundle. The constructor sets the
 * bundle and the destructor replaces it, so an instance's lifetime bounds the trust.
 */
#include "peers/fake_account_service.h"

#include <cstdio>

#include "platform/net/net_settings.h"

namespace orvo::test {

namespace {

// Wraps the text in double quotes and escapes only quote and backslash with a backslash, so a"b
// becomes "a\"b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// certificates_ is declared before server_, so it is built first and can be passed to the HTTPS
// server.
FakeAccountService::FakeAccountService() : server_(certificates_) { orvo::net::SetCaBundle(certificates_.CaFile()); }

FakeAccountService::~FakeAccountService() { orvo::net::SetCaBundle(""); }

std::string FakeAccountService::SignInAccepted(const std::string& uuid) {
  return "{\"result\":\"ok\",\"uuid\":" + Quoted(uuid) + "}";
}

std::string FakeAccountService::Refusal(const std::string& utf8Message) {
  return "{\"result\":\"fail\",\"error_msg\":" + Quoted(utf8Message) + "}";
}

std::string FakeAccountService::DeviceList(int count) {
  std::string list = "{\"result\":\"ok\",\"camera_list\":[";
  for (int i = 1; i <= count; ++i) {
    char entry[400];
    std::snprintf(entry, sizeof entry,
                  "%s{\"name\":\"Camera %d\",\"mac\":\"00AA%08d\",\"connect_to\":\"%s\",\"address\":\"10.0.0.%d\","
                  "\"port\":%d,\"id\":\"admin\",\"pw\":\"pw%d\",\"pan_tilt\":\"%s\",\"zoom\":\"Y\"}",
                  i > 1 ? "," : "", i, i, i % 2 ? "device" : "stserver", i % 250, 80 + i, i, i % 3 ? "N" : "Y");
    list += entry;
  }
  return list + "]}";
}

}  // namespace orvo::test
