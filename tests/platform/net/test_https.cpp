// HTTPS with certificate and host name checks against a test authority.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/net/internet_session.h"
#include "platform/net/net_settings.h"
#include "tests/peers/fake_http_camera.h"
#include "tests/peers/test_certificates.h"
#include "tests/platform/net/net_test_support.h"

namespace {

using orvo::test::FakeHttpCamera;
using orvo::test::HttpAnswer;
using orvo::test::TestCertificates;

class Https : public testing::Test {
 protected:
  ~Https() override { orvo::net::SetCaBundle(""); }

  // The error of a GET of `url`, 0 when it was answered (its body in `body`).
  static DWORD Get(const std::wstring& url, std::string* body = nullptr) {
    try {
      CInternetSession session;
      std::unique_ptr<CHttpFile> file(session.OpenURL(url.c_str()));
      if (body) *body = orvo::test::ReadWholeBody(*file);
      return 0;
    } catch (const CInternetException& e) {
      return e.m_dwError;
    }
  }
};

TEST_F(Https, TrustsAServerOfTheConfiguredAuthority) {
  TestCertificates certificates;
  FakeHttpCamera server(certificates);
  server.Answer("/api/devices", HttpAnswer::Ok("{\"camera_list\":[]}"));
  orvo::net::SetCaBundle(certificates.CaFile());

  std::string body;
  EXPECT_EQ(Get(L"https://localhost:" + std::to_wstring(server.port()) + L"/api/devices", &body), 0u);
  EXPECT_EQ(body, "{\"camera_list\":[]}");
  EXPECT_EQ(Get(server.BaseUrl() + L"/api/devices"), 0u);  // by its address
}

TEST_F(Https, RefusesAnUnknownAuthorityAndAWrongHostName) {
  TestCertificates certificates;
  TestCertificates otherAuthority;
  FakeHttpCamera server(certificates);
  server.Answer("/", HttpAnswer::Ok("x"));
  const std::wstring url = L"https://localhost:" + std::to_wstring(server.port()) + L"/";

  orvo::net::SetCaBundle(otherAuthority.CaFile());
  EXPECT_EQ(Get(url), ERROR_INTERNET_INVALID_CA);

  TestCertificates forAnotherHost({"camera.example"}, {});
  FakeHttpCamera misnamed(forAnotherHost);
  orvo::net::SetCaBundle(forAnotherHost.CaFile());
  EXPECT_EQ(Get(L"https://localhost:" + std::to_wstring(misnamed.port()) + L"/"), ERROR_INTERNET_SEC_CERT_CN_INVALID);
  EXPECT_TRUE(misnamed.Requests().empty());
}

}  // namespace
