// The account service over HTTPS on loopback: a FakeHttpCamera with test
// certificates whose answers a test scripts per path, and the reply bodies
// the service sends (sign-in accepted or refused, device lists).
#pragma once

#include <string>

#include "peers/fake_http_camera.h"
#include "peers/test_certificates.h"

namespace orvo::test {

class FakeAccountService {
 public:
  // Trusts the fake's authority in the network layer until destroyed.
  FakeAccountService();
  ~FakeAccountService();

  WORD port() const { return server_.port(); }
  // PEM file of the authority that signed the fake's certificate (for a
  // program started by the test, or a CaBundle setting).
  const std::string& CaFile() const { return certificates_.CaFile(); }
  FakeHttpCamera& server() { return server_; }
  void Answer(const std::string& path, HttpAnswer answer) { server_.Answer(path, std::move(answer)); }

  // {"result":"ok","uuid":...}
  static std::string SignInAccepted(const std::string& uuid);
  // {"result":"fail","error_msg":...} (message in UTF-8)
  static std::string Refusal(const std::string& utf8Message);
  // {"result":"ok","camera_list":[...]} with `count` devices named
  // "Camera 1"..., MAC "00AA0000000n", address "10.0.0.n", port 80 + n.
  static std::string DeviceList(int count);

 private:
  TestCertificates certificates_;
  FakeHttpCamera server_;
};

}  // namespace orvo::test
