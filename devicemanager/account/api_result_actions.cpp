/*
 * Turns a WM_API_RESULT into the next step for the sign-in dialog or the device list window. Each
 * Take function wraps the raw result in an OwnedResult, so it is freed on every return path. It
 * reads the reply with the account or device list parser chosen by the request kind and fills in
 * an action record. FailedRequestText turns failed requests into the localised message.
 */
#include "devicemanager/account/api_result_actions.h"

#include <memory>
#include <string>

#include "devicemanager/account/parsers/api_reply.h"
#include "devicemanager/account/parsers/device_list_reply.h"
#include "platform/base/textconv.h"

namespace orvo::devmgr {
namespace {

struct ResultDeleter {
  void operator()(ApiResult* result) const { FreeApiResult(result); }
};
using OwnedResult = std::unique_ptr<ApiResult, ResultDeleter>;

// A missing response block reads as empty text, which neither parser accepts.
std::string ReplyText(const ApiResult& result) { return result.response ? result.response : ""; }

// The text of a refused or unreadable sign-in or sign-out reply; empty when
// it was accepted.
CString ReplyProblem(const AccountReply& reply, const LocalizedStrings& texts) {
  switch (reply.outcome) {
    case AccountReply::Outcome::NotParsed:
      return texts.invalidData;
    case AccountReply::Outcome::Refused:
      return reply.errorMessage;
    case AccountReply::Outcome::Ok:
      break;
  }
  return CString();
}

}  // namespace

SignInAction TakeSignInResult(ApiResult* raw, LPARAM kind, const LocalizedStrings& texts) {
  const OwnedResult result(raw);
  SignInAction action;
  // A null result and any status below 1 (-1 or -3) are treated alike as failed requests.
  if (!result || result->status < 1) {
    action.kind = SignInAction::Kind::ShowMessage;
    action.message = FailedRequestText(result.get(), texts);
    return action;
  }
  // Any kind other than sign-in or lookup leaves the action at Ignore.
  if (kind == API_SIGN_IN) {
    const AccountReply reply = ReadAccountReply(ReplyText(*result), API_SIGN_IN);
    if (reply.outcome == AccountReply::Outcome::Ok) {
      action.kind = SignInAction::Kind::LookUpDevices;
      action.sessionId = reply.sessionId;
    } else {
      action.kind = SignInAction::Kind::ShowMessage;
      action.message = ReplyProblem(reply, texts);
    }
  } else if (kind == API_DEVICE_LOOKUP) {
    action.kind = SignInAction::Kind::Finish;
    // The lookup reply is kept as raw text here, whatever it contains; the caller parses it.
    action.lookupReply = CString(orvo::platform::NarrowToWide(ReplyText(*result)));
  }
  return action;
}

DeviceListAction TakeDeviceListResult(ApiResult* raw, LPARAM kind, const LocalizedStrings& texts) {
  const OwnedResult result(raw);
  DeviceListAction action;
  if (!result || result->status < 1) {
    action.kind = DeviceListAction::Kind::FailedThenClose;
    action.message = FailedRequestText(result.get(), texts);
    action.showMessage = true;
    return action;
  }
  if (kind == API_DEVICE_LOOKUP) {
    action.kind = DeviceListAction::Kind::Launch;
    DeviceRecord* fresh = nullptr;
    if (ParseDeviceList(ReplyText(*result), &fresh) == 0) {
      action.parsed = true;
      action.fresh = fresh;
    } else {
      // Whatever fresh holds is freed, and Launch goes ahead with parsed false.
      ClearDeviceList(&fresh);
    }
  } else if (kind == API_SIGN_OUT) {
    action.kind = DeviceListAction::Kind::SignedOut;
    const AccountReply reply = ReadAccountReply(ReplyText(*result), API_SIGN_OUT);
    action.message = ReplyProblem(reply, texts);
    // Set for any reply that is not Ok, even when the refusal carries no message text.
    action.showMessage = reply.outcome != AccountReply::Outcome::Ok;
  }
  return action;
}

CString FailedRequestText(const ApiResult* result, const LocalizedStrings& texts) {
  CString text;
  if (!result) {
    text.Format(texts.noResponse, -1);
  } else if (result->status == -3) {
    // Example: a 404 answer shows serverError with 404. A connection failure shows noResponse with
    // its internet error code, and no result at all shows noResponse with -1.
    text.Format(texts.serverError, static_cast<int>(result->errorCode));
  } else {
    text.Format(texts.noResponse, static_cast<int>(result->errorCode));
  }
  return text;
}

}  // namespace orvo::devmgr
