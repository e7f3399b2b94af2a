// HTTP requests through the Internet classes against the scripted camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "peers/fake_http_camera.h"
#include "platform/net/internet_session.h"
#include "tests/platform/net/net_test_support.h"

namespace {

using orvo::test::FakeHttpCamera;
using orvo::test::HttpAnswer;
using orvo::test::ReadWholeBody;

std::wstring Url(const FakeHttpCamera& camera, const std::wstring& path) { return camera.BaseUrl() + path; }

std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return text;
}

DWORD StatusOf(CHttpFile& file) {
  DWORD status = 0;
  file.QueryInfoStatusCode(status);
  return status;
}

struct FramingCase {
  const char* name;
  HttpAnswer::Framing framing;
};

class BodyFraming : public testing::TestWithParam<FramingCase> {};

// Every framing delivers the same bytes, also when the body comes in pieces
// and is larger than what the transfer buffers before it pauses.
TEST_P(BodyFraming, DeliversTheWholeBodyInPieces) {
  FakeHttpCamera camera;
  HttpAnswer answer = HttpAnswer::Ok(Pattern(3 * 1024 * 1024 + 17));
  answer.framing = GetParam().framing;
  answer.cutsAt = {1, 5000, 1024 * 1024};
  camera.Answer("/big.bin", answer);

  CInternetSession session;
  std::unique_ptr<CHttpFile> file(session.OpenURL(Url(camera, L"/big.bin").c_str()));
  EXPECT_EQ(StatusOf(*file), 200u);
  EXPECT_EQ(ReadWholeBody(*file), answer.body);
  DWORD available = 99;
  EXPECT_TRUE(file->QueryDataAvailable(&available));
  EXPECT_EQ(available, 0u);
}

INSTANTIATE_TEST_SUITE_P(Framings, BodyFraming,
                         testing::Values(FramingCase{"Length", HttpAnswer::Framing::ContentLength},
                                         FramingCase{"Chunked", HttpAnswer::Framing::Chunked},
                                         FramingCase{"UntilClose", HttpAnswer::Framing::UntilClose}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpFile, ReportsStatusAndBodyOfErrorAnswers) {
  FakeHttpCamera camera;
  camera.Answer("/missing-with-body", HttpAnswer::Status(404, "no such page"));
  CInternetSession session;

  std::unique_ptr<CHttpFile> withBody(session.OpenURL(Url(camera, L"/missing-with-body").c_str()));
  EXPECT_EQ(StatusOf(*withBody), 404u);
  EXPECT_EQ(ReadWholeBody(*withBody), "no such page");

  std::unique_ptr<CHttpFile> unscripted(session.OpenURL(Url(camera, L"/nothing-here").c_str()));
  EXPECT_EQ(StatusOf(*unscripted), 404u);
  DWORD available = 99;
  EXPECT_TRUE(unscripted->QueryDataAvailable(&available));
  EXPECT_EQ(available, 0u);
}

TEST(HttpFile, ABodyCutShortFailsTheRead) {
  FakeHttpCamera camera;
  HttpAnswer answer = HttpAnswer::Ok(std::string(1000, 'x'));
  answer.closeAfter = 400;
  camera.Answer("/cut", answer);
  CInternetSession session;
  std::unique_ptr<CHttpFile> file(session.OpenURL(Url(camera, L"/cut").c_str()));

  char buffer[2000];
  std::size_t total = 0;
  DWORD error = 0;
  try {
    for (UINT n; (n = file->Read(buffer, sizeof buffer)) > 0;) total += n;
  } catch (const CInternetException& e) {
    error = e.m_dwError;
  }
  EXPECT_EQ(total, 400u);
  EXPECT_EQ(error, ERROR_INTERNET_CONNECTION_ABORTED);
}

TEST(HttpFile, OpenFailuresThrowWithTheirCodes) {
  CInternetSession session;
  auto errorOf = [&](const std::wstring& url) -> DWORD {
    try {
      std::unique_ptr<CHttpFile> file(session.OpenURL(url.c_str()));
    } catch (const CInternetException& e) {
      return e.m_dwError;
    }
    return 0;
  };

  WORD closedPort = 0;
  {
    FakeHttpCamera gone;
    closedPort = gone.port();
  }
  EXPECT_EQ(errorOf(L"http://127.0.0.1:" + std::to_wstring(closedPort) + L"/x"), ERROR_INTERNET_CANNOT_CONNECT);
  EXPECT_EQ(errorOf(L"ftp://127.0.0.1/x"), ERROR_INTERNET_UNRECOGNIZED_SCHEME);

  FakeHttpCamera camera;
  HttpAnswer hangUp;
  hangUp.closeWithoutAnswer = true;
  camera.Answer("/hang-up", hangUp);
  EXPECT_EQ(errorOf(Url(camera, L"/hang-up")), ERROR_HTTP_INVALID_SERVER_RESPONSE);
}

TEST(HttpFile, SendsVerbHeadersBodyAndVersionOfARequest) {
  FakeHttpCamera camera;
  camera.Answer("/api/signin", HttpAnswer::Ok("{\"result\":\"ok\"}"));
  CInternetSession session(L"MySession");
  std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(L"127.0.0.1", 0, camera.port()));
  std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_POST, L"/api/signin?x=a b",
                                                          nullptr, 1, nullptr, L"HTTP/1.0", 0));
  const std::string body = "user_id=a&user_pw=b";
  const std::wstring header = L"Content-Type: application/x-www-form-urlencoded";
  file->SendRequest(header.c_str(), static_cast<DWORD>(header.size()), body.data(), static_cast<DWORD>(body.size()));

  EXPECT_EQ(StatusOf(*file), 200u);
  EXPECT_EQ(ReadWholeBody(*file), "{\"result\":\"ok\"}");
  ASSERT_TRUE(camera.WaitForRequests(1));
  const orvo::test::HttpExchange seen = camera.Requests().front();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.target, "/api/signin?x=a%20b");
  EXPECT_EQ(seen.version, "HTTP/1.0");
  EXPECT_EQ(seen.body, body);
  EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen.Header("User-Agent"), "MySession");
  EXPECT_TRUE(seen.Header("Authorization").empty());
}

}  // namespace
