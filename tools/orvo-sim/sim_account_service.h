// The account service of the simulator: HTTPS on loopback with a test
// certificate authority it makes, one demo account, and a device list that
// points at the simulated cameras (direct H.264 cameras, and the relay
// cameras through the streaming server). The requests are answered on the
// server's connection threads; `mutex_` guards the open sessions.
#pragma once

#include <memory>
#include <set>
#include <string>

#include <json/json.h>

#include "peers/fake_http_camera.h"
#include "peers/test_certificates.h"
#include "platform/base/mutex.h"

struct SimAccount {
  std::string email = "demo@orvo.example";
  std::string password = "orvo-demo";
};

class SimAccountService {
 public:
  // `cameras` is the simulator's command line: its H.264 cameras become the
  // account's devices.
  SimAccountService(const SimAccount& account, const Json::Value& cameras);

  WORD port() const { return server_->port(); }
  const std::string& CaFile() const { return certificates_.CaFile(); }
  // The device lookup reply of the demo account.
  const std::string& DeviceListReply() const { return devices_; }
  // Writes the device manager's settings file: the service's address, the
  // authority to trust for it and the English texts.
  bool WriteDeviceManagerSettings(const std::string& path) const;

 private:
  void SignIn(const orvo::test::HttpExchange& request, orvo::test::PeerConnection& connection);
  void Lookup(const orvo::test::HttpExchange& request, orvo::test::PeerConnection& connection);
  void SignOut(const orvo::test::HttpExchange& request, orvo::test::PeerConnection& connection);

  SimAccount account_;
  std::string devices_;
  orvo::test::TestCertificates certificates_;
  std::unique_ptr<orvo::test::FakeHttpCamera> server_;
  orvo::platform::Mutex mutex_;
  std::set<std::string> sessions_ GUARDED_BY(mutex_);
  int nextSession_ GUARDED_BY(mutex_) = 0;
};

// The form body's value of `key`, percent and plus decoded.
std::string FormValue(const std::string& body, const std::string& key);
