// What the sign-in dialog and the device list window make of each account
// service result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "devicemanager/account/api_result_actions.h"
#include "platform/base/debug_output.h"

using orvo::devmgr::DeviceListAction;
using orvo::devmgr::SignInAction;

namespace {

// A result as the worker makes it: a reply in a zeroed block, or none.
ApiResult* Result(int status, DWORD error, const char* reply) {
  // Builds the result the worker would make: when `reply` is given it is copied into a zeroed
  // block of RESPONSE_BLOCK_SIZE bytes, so it must be shorter than the block to keep its
  // terminator.
  auto* r = new ApiResult{status, error, nullptr};
  if (reply) {
    r->response = static_cast<char*>(std::calloc(RESPONSE_BLOCK_SIZE, 1));
    std::strcpy(r->response, reply);
  }
  return r;
}

// Each failure text carries a %d so a check shows both which text was chosen and the number put
// into it, e.g. status -3 with error 404 gives "server error(404)".
LocalizedStrings Texts() {
  LocalizedStrings t;
  t.noResponse = L"no response(%d)";
  t.serverError = L"server error(%d)";
  t.invalidData = L"invalid data";
  return t;
}

}  // namespace

TEST(ApiResultActions, SignInDialog) {
  const LocalizedStrings texts = Texts();
  using K = SignInAction::Kind;
  struct Case {
    ApiResult* result;
    LPARAM kind;
    K action;
    const wchar_t* text;
  };
  // A null result reads as no response with -1; status -1 keeps its error code whatever the
  // request kind; status 1 with an empty reply is invalid data; a sign-out result is ignored by
  // the dialog.
  const Case cases[] = {
      {nullptr, API_SIGN_IN, K::ShowMessage, L"no response(-1)"},
      {Result(-3, 404, nullptr), API_SIGN_IN, K::ShowMessage, L"server error(404)"},
      {Result(-1, 12002, nullptr), API_DEVICE_LOOKUP, K::ShowMessage, L"no response(12002)"},
      {Result(1, 0, ""), API_SIGN_IN, K::ShowMessage, L"invalid data"},
      {Result(1, 0, "{\"result\":\"NO\",\"error_msg\":\"\xEC\x95\x88\"}"), API_SIGN_IN, K::ShowMessage, L"\uC548"},
      {Result(1, 0, "{\"result\":\"ok\",\"uuid\":\"s-1\"}"), API_SIGN_IN, K::LookUpDevices, L"s-1"},
      {Result(1, 0, "{\"camera_list\":[]}"), API_DEVICE_LOOKUP, K::Finish, L"{\"camera_list\":[]}"},
      {Result(1, 0, "{}"), API_SIGN_OUT, K::Ignore, L""},
  };
  for (const auto& c : cases) {
    const SignInAction a = orvo::devmgr::TakeSignInResult(c.result, c.kind, texts);
    EXPECT_EQ(a.kind, c.action) << c.text;
    // Each action fills a different field, so one expected-text column serves every kind.
    const CString& text = a.kind == K::LookUpDevices ? a.sessionId : a.kind == K::Finish ? a.lookupReply : a.message;
    EXPECT_EQ(text, c.text);
  }
}

TEST(ApiResultActions, DeviceListWindow) {
  // Discards whatever debug output the device list actions write; the sink is reset at the end.
  orvo::platform::SetDebugOutputSink([](const std::wstring&) {});
  const LocalizedStrings texts = Texts();
  using K = DeviceListAction::Kind;
  DeviceListAction a = orvo::devmgr::TakeDeviceListResult(nullptr, API_DEVICE_LOOKUP, texts);
  EXPECT_EQ(a.kind, K::FailedThenClose);
  EXPECT_EQ(a.message, L"no response(-1)");

  a = orvo::devmgr::TakeDeviceListResult(Result(1, 0, "{\"camera_list\":[{\"name\":\"A\"}]}"), API_DEVICE_LOOKUP,
                                         texts);
  EXPECT_EQ(a.kind, K::Launch);
  EXPECT_TRUE(a.parsed);
  // The parsed list is handed over in `fresh` and cleared here by the test.
  ASSERT_EQ(CountDevices(&a.fresh), 1);
  ClearDeviceList(&a.fresh);

  // A lookup reply that does not parse still launches, only with no list.
  a = orvo::devmgr::TakeDeviceListResult(Result(1, 0, "maintenance"), API_DEVICE_LOOKUP, texts);
  EXPECT_EQ(a.kind, K::Launch);
  EXPECT_FALSE(a.parsed);
  EXPECT_EQ(a.fresh, nullptr);

  // Sign-out shows a message only when the reply is not "ok"; a reply that is not an object gives
  // the invalid-data text.
  a = orvo::devmgr::TakeDeviceListResult(Result(1, 0, "{\"result\":\"ok\"}"), API_SIGN_OUT, texts);
  EXPECT_EQ(a.kind, K::SignedOut);
  EXPECT_FALSE(a.showMessage);
  a = orvo::devmgr::TakeDeviceListResult(Result(1, 0, "{\"result\":\"x\"}"), API_SIGN_OUT, texts);
  EXPECT_EQ(a.kind, K::SignedOut);
  EXPECT_TRUE(a.showMessage);
  EXPECT_EQ(a.message, L"");  // refused without "error_msg": an empty text
  a = orvo::devmgr::TakeDeviceListResult(Result(1, 0, "[]"), API_SIGN_OUT, texts);
  EXPECT_EQ(a.message, L"invalid data");
  a = orvo::devmgr::TakeDeviceListResult(Result(-3, 404, nullptr), API_SIGN_OUT, texts);
  EXPECT_EQ(a.kind, K::FailedThenClose);
  EXPECT_EQ(a.message, L"server error(404)");
  // The device list window ignores a sign-in result.
  EXPECT_EQ(orvo::devmgr::TakeDeviceListResult(Result(1, 0, "{}"), API_SIGN_IN, texts).kind, K::Ignore);
  orvo::platform::SetDebugOutputSink(nullptr);
}
