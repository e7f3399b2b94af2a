// A certificate authority and a server certificate signed by it, made at
// test time, for HTTPS fakes. The client trusts the authority through the
// CA bundle setting of the network layer (orvo::net::SetCaBundle(CaFile())).
#pragma once

#include <string>
#include <vector>

namespace orvo::test {

class TestCertificates {
 public:
  // The server certificate names `dnsNames` and `ipAddresses` (subject
  // alternative names). Keys are EC P-256; the files live in a temporary
  // folder that the destructor removes.
  explicit TestCertificates(const std::vector<std::string>& dnsNames = {"localhost"},
                            const std::vector<std::string>& ipAddresses = {"127.0.0.1"});
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  // PEM file of the authority's certificate.
  const std::string& CaFile() const { return caFile_; }
  const std::string& ServerCertificatePem() const { return serverCertificatePem_; }
  const std::string& ServerKeyPem() const { return serverKeyPem_; }

 private:
  std::string folder_;
  std::string caFile_;
  std::string serverCertificatePem_;
  std::string serverKeyPem_;
};

}  // namespace orvo::test
