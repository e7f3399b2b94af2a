// HTTPS with certificate and host name checks against a test authority.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "peers/fake_http_camera.h"
#include "peers/fake_tunnel_proxy.h"
#include "peers/test_certificates.h"
#include "platform/net/internet_session.h"
#include "platform/net/net_settings.h"
#include "tests/platform/net/net_test_support.h"
#include "tests/support/scoped_environment.h"

namespace {

using orvo::test::FakeHttpCamera;
using orvo::test::HttpAnswer;
using orvo::test::ScopedEnvironment;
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

  static constexpr char kSignInForm[] = "user_id=operator&user_pw=secret";

  // The error of posting the sign-in form, password included, to
  // https://localhost:`port`/en/signin as the device manager posts it, 0
  // when it was answered (its status and body given back).
  static DWORD PostSignIn(WORD port, std::string* body, DWORD* status = nullptr) {
    try {
      CInternetSession session;
      std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(L"localhost", INTERNET_FLAG_SECURE, port));
      std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_POST, L"/en/signin", nullptr,
                                                              1, nullptr, L"HTTP/1.0", INTERNET_FLAG_SECURE));
      static const wchar_t kForm[] = L"Content-Type: application/x-www-form-urlencoded";
      const std::string form = kSignInForm;
      file->SendRequest(kForm, static_cast<DWORD>(std::wcslen(kForm)), form.data(), static_cast<DWORD>(form.size()));
      if (status) file->QueryInfoStatusCode(*status);
      *body = orvo::test::ReadWholeBody(*file);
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

TEST_F(Https, ASecureRequestNeverFollowsARedirectToAnotherScheme) {
  TestCertificates certificates;
  orvo::net::SetCaBundle(certificates.CaFile());
  FakeHttpCamera service(certificates);
  FakeHttpCamera plain;
  FakeHttpCamera secureElsewhere(certificates);
  plain.Answer("/en/signin", HttpAnswer::Ok("{\"result\":\"ok\",\"uuid\":\"forged\"}"));
  secureElsewhere.Answer("/en/signin", HttpAnswer::Ok("{\"result\":\"ok\",\"uuid\":\"real\"}"));
  const std::string plainAt = "127.0.0.1:" + std::to_string(plain.port()) + "/en/signin";
  struct Case {
    std::string location;
    DWORD error;
    const char* body;
  };
  const Case cases[] = {
      {"http://" + plainAt, ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR, ""},
      {"HTTP://" + plainAt, ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR, ""},
      {"https://localhost:" + std::to_string(secureElsewhere.port()) + "/en/signin", 0,
       "{\"result\":\"ok\",\"uuid\":\"real\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    HttpAnswer moved = HttpAnswer::Status(307);
    moved.headers.emplace_back("Location", c.location);
    service.Answer("/en/signin", moved);
    std::string body;
    const DWORD error = PostSignIn(service.port(), &body);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(body, c.body);
  }
  EXPECT_TRUE(plain.Requests().empty());
  ASSERT_EQ(secureElsewhere.Requests().size(), 1u);
  EXPECT_EQ(secureElsewhere.Requests()[0].body, kSignInForm);
}

// Through a proxy a secure request is tunnelled: the proxy's answer to the
// tunnel is not the server's, and the request itself must reach the server.
TEST_F(Https, ARequestThroughAProxyGetsTheServersAnswer) {
  TestCertificates certificates;
  orvo::net::SetCaBundle(certificates.CaFile());
  FakeHttpCamera service(certificates);
  service.Answer("/en/signin", HttpAnswer::Ok("{\"result\":\"ok\"}"));
  orvo::test::FakeTunnelProxy proxy;
  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
  ScopedEnvironment viaProxy("https_proxy", proxyUrl.c_str());
  ScopedEnvironment noBypass("no_proxy", nullptr);
  ScopedEnvironment noBypassUpper("NO_PROXY", nullptr);

  DWORD status = 0;
  std::string body;
  {
    CInternetSession session;
    std::unique_ptr<CHttpFile> file(
        session.OpenURL((L"https://localhost:" + std::to_wstring(service.port()) + L"/missing").c_str()));
    file->QueryInfoStatusCode(status);
    body = orvo::test::ReadWholeBody(*file);
  }
  EXPECT_EQ(status, 404u);
  EXPECT_EQ(body, "");

  EXPECT_EQ(PostSignIn(service.port(), &body, &status), 0u);
  EXPECT_EQ(status, 200u);
  EXPECT_EQ(body, "{\"result\":\"ok\"}");

  const auto requests = service.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].body, kSignInForm);
  ASSERT_FALSE(proxy.Targets().empty());
  EXPECT_EQ(proxy.Targets()[0], "localhost:" + std::to_string(service.port()));
}

}  // namespace
