// The 401 retry: one request without credentials, then exactly one with
// them in the scheme the server asked for; never to another host.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "peers/fake_http_camera.h"
#include "platform/net/internet_session.h"
#include "tests/platform/net/net_test_support.h"

namespace {

using orvo::test::FakeHttpCamera;
using orvo::test::HttpAnswer;

// What the callers do after a 401: credentials on the request, send again.
DWORD RetryWithCredentials(CHttpFile& file, const std::wstring& user, const std::wstring& password) {
  file.SetOption(INTERNET_OPTION_USERNAME, user.c_str(), static_cast<DWORD>(user.size() + 1));
  file.SetOption(INTERNET_OPTION_PASSWORD, password.c_str(), static_cast<DWORD>(password.size() + 1));
  file.SendRequest();
  DWORD status = 0;
  file.QueryInfoStatusCode(status);
  return status;
}

struct AuthCase {
  const char* scheme;
  const wchar_t* password;
  DWORD statusAfterRetry;
};

class AuthRetry : public testing::TestWithParam<AuthCase> {};

TEST_P(AuthRetry, SendsCredentialsOnceInTheAskedScheme) {
  const AuthCase& c = GetParam();
  FakeHttpCamera camera;
  camera.Answer("/cgi-bin/status.cgi", HttpAnswer::Ok("state=1"));
  camera.RequireAuth("/cgi-bin/status.cgi", c.scheme, "admin", "secret");

  CInternetSession session;
  std::unique_ptr<CHttpFile> file(session.OpenURL((camera.BaseUrl() + L"/cgi-bin/status.cgi?x=1").c_str()));
  DWORD status = 0;
  file->QueryInfoStatusCode(status);
  ASSERT_EQ(status, 401u);
  EXPECT_EQ(RetryWithCredentials(*file, L"admin", c.password), c.statusAfterRetry);
  if (c.statusAfterRetry == 200) {
    EXPECT_EQ(orvo::test::ReadWholeBody(*file), "state=1");
  }

  const auto requests = camera.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].Header("Authorization").empty());
  EXPECT_EQ(requests[1].Header("Authorization").rfind(c.scheme, 0), 0u) << requests[1].Header("Authorization");
}

INSTANTIATE_TEST_SUITE_P(Schemes, AuthRetry,
                         testing::Values(AuthCase{"Basic", L"secret", 200}, AuthCase{"Digest", L"secret", 200},
                                         AuthCase{"Basic", L"wrong", 401}, AuthCase{"Digest", L"wrong", 401}),
                         [](const auto& info) {
                           return std::string(info.param.scheme) + (info.param.statusAfterRetry == 200 ? "Right" : "Wrong");
                         });

TEST(AuthRetryFromSession, UsesTheSessionsCredentials) {
  FakeHttpCamera camera;
  camera.Answer("/user/nph-Hstream.cgi", HttpAnswer::Ok("stream"));
  camera.RequireAuth("/user/nph-Hstream.cgi", "Digest", "viewer", "pw");
  CInternetSession session;
  std::unique_ptr<CHttpFile> file(session.OpenURL((camera.BaseUrl() + L"/user/nph-Hstream.cgi").c_str()));
  const std::wstring user = L"viewer";
  const std::wstring password = L"pw";
  session.SetOption(INTERNET_OPTION_USERNAME, user.c_str(), static_cast<DWORD>(user.size() + 1));
  session.SetOption(INTERNET_OPTION_PASSWORD, password.c_str(), static_cast<DWORD>(password.size() + 1));
  file->SendRequest();
  DWORD status = 0;
  file->QueryInfoStatusCode(status);
  EXPECT_EQ(status, 200u);
  EXPECT_EQ(camera.Requests().size(), 2u);
}

TEST(AuthRetryRedirect, CredentialsDoNotFollowToAnotherHost) {
  FakeHttpCamera elsewhere;
  elsewhere.Answer("/landing", HttpAnswer::Ok("landed"));
  FakeHttpCamera camera;
  HttpAnswer redirect = HttpAnswer::Status(302);
  // Another host name for the same loopback: credentials must stay behind.
  redirect.headers.emplace_back("Location", "http://localhost:" + std::to_string(elsewhere.port()) + "/landing");
  camera.Answer("/moved", redirect);
  camera.RequireAuth("/moved", "Basic", "admin", "secret");

  CInternetSession session;
  std::unique_ptr<CHttpFile> file(session.OpenURL((camera.BaseUrl() + L"/moved").c_str()));
  EXPECT_EQ(RetryWithCredentials(*file, L"admin", L"secret"), 200u);
  EXPECT_EQ(orvo::test::ReadWholeBody(*file), "landed");
  ASSERT_EQ(elsewhere.Requests().size(), 1u);
  EXPECT_TRUE(elsewhere.Requests()[0].Header("Authorization").empty());
}

}  // namespace
