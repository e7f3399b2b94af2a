// The account service client against a fake service over HTTPS: every
// outcome arrives as a sent WM_API_RESULT, never before 1.5 seconds.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devicemanager/account/api_request.h"
#include "devicemanager/account/api_result_actions.h"
#include "devicemanager/account/parsers/api_reply.h"
#include "peers/fake_account_service.h"
#include "peers/wait_bound.h"
#include "platform/base/thread.h"
#include "platform/net/net_settings.h"
#include "platform/net/wininet.h"
#include "rigs/test_window.h"
#include "tests/devicemanager/device_manager_fixture.h"

using orvo::devmgr::AccountReply;
using orvo::test::FakeAccountService;
using orvo::test::HttpAnswer;
using Outcome = AccountReply::Outcome;

namespace {

// A window that takes one result, keeps what it said and frees it.
struct ResultWindow : orvo::test::TestWindow {
  ResultWindow() {
    onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message != WM_API_RESULT) return 0;
      auto* result = reinterpret_cast<ApiResult*>(wParam);
      arrived = std::chrono::steady_clock::now();
      kind = static_cast<int>(lParam);
      status = result->status;
      error = result->errorCode;
      hasResponse = result->response != nullptr;
      if (result->response) reply = result->response;
      FreeApiResult(result);
      return 0;
    };
  }
  std::chrono::steady_clock::time_point sent, arrived;
  int kind = 0, status = 0;
  DWORD error = 0;
  bool hasResponse = false;
  std::string reply;
};

// A loopback port nobody listens on.
int ClosedPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

// A 200 answer whose body of "x"s the fake sends again and again until the
// client closes the connection.
HttpAnswer EndlessReply() {
  HttpAnswer answer = HttpAnswer::Ok(std::string(4096, 'x'));
  answer.framing = HttpAnswer::Framing::UntilClose;
  answer.repeatBody = true;
  return answer;
}

LocalizedStrings EnglishTexts() {
  LocalizedStrings texts;
  texts.noResponse = L"There was no response from the server. After a while, please try again(%d).";
  texts.serverError = L"Internal server error(%d)";
  return texts;
}

}  // namespace

TEST(AccountService, EveryOutcomeReachesItsWindow) {
  FakeAccountService service;
  const std::string korean = "\xEC\x9E\x98\xEB\xAA\xBB\xEB\x90\x9C \xEC\x95\x94\xED\x98\xB8";  // "wrong password"
  service.Answer("/ok/signin", HttpAnswer::Ok(FakeAccountService::SignInAccepted("u-1")));
  service.Answer("/refused/signin", HttpAnswer::Ok(FakeAccountService::Refusal(korean)));
  service.Answer("/nomsg/signin", HttpAnswer::Ok("{\"result\":\"no\"}"));
  service.Answer("/e404/signin", HttpAnswer::Status(404, "gone"));
  service.Answer("/e500/signin", HttpAnswer::Status(500, "{}"));
  service.Answer("/empty/signin", HttpAnswer::Ok(""));
  service.Answer("/text/signin", HttpAnswer::Ok("<html>maintenance</html>"));
  service.Answer("/array/signin", HttpAnswer::Ok("[\"ok\"]"));
  service.Answer("/types/signin", HttpAnswer::Ok("{\"result\":1,\"error_msg\":[]}"));
  service.Answer("/nouuid/signin", HttpAnswer::Ok("{\"result\":\"ok\",\"uuid\":7}"));
  service.Answer("/deep/signin", HttpAnswer::Ok(std::string(5000, '[') + std::string(5000, ']')));
  service.Answer("/huge/signin", HttpAnswer::Ok(std::string(300000, 'x')));
  service.Answer("/endless/signin", EndlessReply());
  HttpAnswer slow = HttpAnswer::Ok(FakeAccountService::SignInAccepted("late"));
  slow.stallAfter = 2;
  service.Answer("/slow/signin", slow);
  HttpAnswer cut = HttpAnswer::Ok(FakeAccountService::SignInAccepted("cut"));
  cut.closeAfter = 5;
  service.Answer("/cut/signin", cut);

  struct Case {
    const char* language;
    int status;
    DWORD error;
    Outcome outcome;
    std::wstring shown;  // error message or failure text
  };
  const std::vector<Case> cases = {
      {"ok", 1, 0, Outcome::Ok, L""},
      {"refused", 1, 0, Outcome::Refused, L"\uC798\uBABB\uB41C \uC554\uD638"},
      {"nomsg", 1, 0, Outcome::Refused, L""},
      {"e404", -3, 404, Outcome::NotParsed, L"Internal server error(404)"},
      {"e500", -1, 500, Outcome::NotParsed, L"There was no response from the server. After a while, please try again(500)."},
      {"empty", 1, 0, Outcome::NotParsed, L""},
      {"text", 1, 0, Outcome::NotParsed, L""},
      {"array", 1, 0, Outcome::NotParsed, L""},
      {"types", 1, 0, Outcome::NotParsed, L""},
      {"nouuid", 1, 0, Outcome::NotParsed, L""},
      {"deep", 1, 0, Outcome::NotParsed, L""},
      {"slow", -1, ERROR_INTERNET_TIMEOUT, Outcome::NotParsed, L""},
      {"cut", -1, ERROR_INTERNET_CONNECTION_ABORTED, Outcome::NotParsed, L""},  // not a short success
      {"huge", 1, 0, Outcome::NotParsed, L""},     // cut to the block
      {"endless", 1, 0, Outcome::NotParsed, L""},  // cut to the block, not read for ever
  };
  std::vector<std::unique_ptr<ResultWindow>> windows;
  for (std::size_t i = 0; i < cases.size(); ++i) windows.push_back(std::make_unique<ResultWindow>());
  const auto signIn = [](ResultWindow& w, const char* language) {
    w.sent = std::chrono::steady_clock::now();
    SendSignInRequest(w.GetSafeHwnd(), L"a b+c", L"p\u00E4ss", CString(language));
  };
  const auto arrived = [](const ResultWindow& w) { return w.Count(WM_API_RESULT) > 0; };
  // Every request but the stalled one runs with its real time-outs, which a
  // loaded machine does not reach.
  orvo::devmgr::SetAccountService(L"localhost", service.port());
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].error != ERROR_INTERNET_TIMEOUT) signIn(*windows[i], cases[i].language);
  // Nothing listens on this one.
  orvo::devmgr::SetAccountService(L"127.0.0.1", ClosedPort());
  ResultWindow refused;
  signIn(refused, "kr");
  // No service host set: nothing to resolve.
  orvo::devmgr::SetAccountService(L"", 5443);
  ResultWindow unnamed;
  signIn(unnamed, "kr");
  ASSERT_TRUE(orvo::test::PumpUntil([&] {
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (cases[i].error != ERROR_INTERNET_TIMEOUT && !arrived(*windows[i])) return false;
    return arrived(refused) && arrived(unnamed);
  }));
  // The stalled answer alone, with the 10-second time-outs cut short.
  orvo::devmgr::SetAccountService(L"localhost", service.port());
  orvo::net::LimitTimeoutsForTests(1200);
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].error == ERROR_INTERNET_TIMEOUT) signIn(*windows[i], cases[i].language);
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return std::all_of(windows.begin(), windows.end(), [&](auto& w) { return arrived(*w); }); }));
  orvo::net::LimitTimeoutsForTests(0);

  const LocalizedStrings texts = EnglishTexts();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const ResultWindow& w = *windows[i];
    SCOPED_TRACE(c.language);
    EXPECT_EQ(w.Count(WM_API_RESULT), 1);
    EXPECT_EQ(w.kind, API_SIGN_IN);
    EXPECT_EQ(w.status, c.status);
    EXPECT_EQ(w.error, c.error);
    EXPECT_GE(w.arrived - w.sent, std::chrono::milliseconds(1500));
    EXPECT_EQ(w.hasResponse, c.status == 1);
    if (c.status == 1) {
      const AccountReply reply = orvo::devmgr::ReadAccountReply(w.reply, API_SIGN_IN);
      EXPECT_EQ(reply.outcome, c.outcome);
      EXPECT_EQ(reply.errorMessage, c.shown.c_str());
      if (c.outcome == Outcome::Ok) {
        EXPECT_EQ(reply.sessionId, L"u-1");
      }
    } else if (!c.shown.empty()) {
      ApiResult failed{w.status, w.error, nullptr};
      EXPECT_EQ(orvo::devmgr::FailedRequestText(&failed, texts), c.shown.c_str());
    }
  }
  for (auto cut = windows.end() - 2; cut != windows.end(); ++cut)
    EXPECT_EQ((*cut)->reply, std::string(RESPONSE_BLOCK_SIZE - 1, 'x'));
  EXPECT_EQ(refused.status, -1);
  EXPECT_EQ(refused.error, ERROR_INTERNET_CANNOT_CONNECT);
  EXPECT_EQ(unnamed.status, -1);
  EXPECT_EQ(unnamed.error, ERROR_INTERNET_NAME_NOT_RESOLVED);
  EXPECT_GE(unnamed.arrived - unnamed.sent, std::chrono::milliseconds(1500));
  EXPECT_EQ(orvo::devmgr::FailedRequestText(nullptr, texts),
            L"There was no response from the server. After a while, please try again(-1).");

  // What the service saw of a sign-in.
  for (const auto& request : service.server().Requests()) {
    if (request.path != "/ok/signin") continue;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.version, "HTTP/1.0");
    EXPECT_EQ(request.Header("User-Agent"), "MySession");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, "user_id=a+b%2Bc&user_pw=p%C3%A4ss");
  }
}

TEST(AccountService, LookupAndSignOutCarryTheSessionInTheirPath) {
  FakeAccountService service;
  orvo::devmgr::SetAccountService(L"localhost", service.port());
  service.Answer("/kr/device/lookup/a%2Fb%20c", HttpAnswer::Ok(FakeAccountService::DeviceList(2)));
  service.Answer("/kr/signout/a%2Fb%20c", HttpAnswer::Ok("{\"result\":\"ok\"}"));
  ResultWindow lookup, signOut;
  SendDeviceLookupRequest(lookup.GetSafeHwnd(), L"a/b c", L"kr");
  SendSignOutRequest(signOut.GetSafeHwnd(), L"a/b c", L"kr");
  ASSERT_TRUE(orvo::test::PumpUntil(
      [&] { return lookup.Count(WM_API_RESULT) > 0 && signOut.Count(WM_API_RESULT) > 0; }));
  EXPECT_EQ(lookup.kind, API_DEVICE_LOOKUP);
  EXPECT_EQ(lookup.status, 1);
  EXPECT_EQ(lookup.reply, FakeAccountService::DeviceList(2));
  EXPECT_EQ(signOut.kind, API_SIGN_OUT);
  EXPECT_EQ(orvo::devmgr::ReadAccountReply(signOut.reply, API_SIGN_OUT).outcome, Outcome::Ok);
  std::vector<std::string> methods;
  for (const auto& r : service.server().Requests()) methods.push_back(r.method + " " + r.target);
  EXPECT_EQ(methods.size(), 2u);
  EXPECT_NE(std::find(methods.begin(), methods.end(), "DELETE /kr/signout/a%2Fb%20c"), methods.end());
  EXPECT_NE(std::find(methods.begin(), methods.end(), "GET /kr/device/lookup/a%2Fb%20c"), methods.end());
}

// The sign-out at the end of the session waits on the window thread: a
// reply that never ends is cut at the block like any other, so it returns
// and closes the connection. It runs on a worker here, stopped should it
// not return.
TEST(AccountService, SignOutNowReturnsFromAReplyThatNeverEnds) {
  FakeAccountService service;
  orvo::devmgr::SetAccountService(L"localhost", service.port());
  service.Answer("/kr/signout/s-1", EndlessReply());
  static std::atomic<int> alive;
  alive = 1;
  const CWinThreadPtr worker = AfxBeginThread(
      [](LPVOID) -> UINT {
        orvo::platform::BindAliveFlag(&alive);
        SignOutNow(L"s-1", L"kr");
        return 0;
      },
      nullptr);
  const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(orvo::test::kConditionWait);
  const bool returned = WaitForThread(worker, static_cast<DWORD>(bound.count())) == WAIT_OBJECT_0;
  EXPECT_TRUE(returned);
  if (!returned) {
    alive = 0;
    orvo::platform::WakeBlockedWaits();
    WaitForStoppedThread(worker);
  }
  EXPECT_TRUE(service.server().WaitForClientCloses(1));
}

TEST(AccountService, AResultForAWindowThatIsGoneIsFreedByTheWorker) {
  FakeAccountService service;
  orvo::devmgr::SetAccountService(L"localhost", service.port());
  service.Answer("/kr/signin", HttpAnswer::Ok(FakeAccountService::SignInAccepted("u")));
  HWND gone;
  {
    ResultWindow window;
    gone = window.GetSafeHwnd();
    SendSignInRequest(gone, L"a", L"b", L"kr");
    ASSERT_TRUE(service.server().WaitForRequests(1));
  }
  // The worker finds no window; LeakSanitizer reports the result if it is
  // not freed. Wait for the worker's end by asking once more for a live one.
  ResultWindow live;
  SendSignInRequest(live.GetSafeHwnd(), L"a", L"b", L"kr");
  ASSERT_TRUE(live.WaitFor(WM_API_RESULT));
  EXPECT_FALSE(IsWindow(gone));
}

// The settings file's CaBundle names the authorities the client trusts:
// without it the service's certificate, signed by the fake's own authority,
// is refused; with it the sign-in goes through.
TEST(AccountService, TrustsTheAuthorityOfTheCaBundleSetting) {
  orvo::test::DeviceManagerFixture f;
  FakeAccountService service;
  service.Answer("/en/signin", HttpAnswer::Ok(FakeAccountService::SignInAccepted("u-1")));
  orvo::net::SetCaBundle("");  // the fake's own trust goes: only the setting counts
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named);
    COrvoDeviceManagerApp app;
    app.InitPaths();
    f.program.WriteFile("data-home/TELMIR/EnvInfo.ini",
                        "[General]\nServiceHost=localhost:" + std::to_string(service.port()) + "\n" +
                            (named ? "CaBundle=" + service.CaFile() + "\n" : std::string()));
    app.ReloadSettings();
    ResultWindow window;
    SendSignInRequest(window.GetSafeHwnd(), L"op@example.com", L"pw", L"en");
    ASSERT_TRUE(orvo::test::PumpUntil([&] { return window.Count(WM_API_RESULT) > 0; }, std::chrono::seconds(20)));
    EXPECT_EQ(window.status == 1 && window.reply.find("u-1") != std::string::npos, named) << window.reply;
    EXPECT_EQ(service.server().Requests().size(), named ? 1u : 0u);
  }
  orvo::devmgr::SetAccountService(L"");
}
