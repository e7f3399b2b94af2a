// What the sign-in dialog and the device list window do with a
// WM_API_RESULT, apart from their screens: each call takes the result
// (frees it) and says what to show and what comes next.
#pragma once

#include "devicemanager/account/api_request.h"
#include "devicemanager/devices/records/device_record.h"
#include "devicemanager/storage/localized_strings.h"

namespace orvo::devmgr {

struct SignInAction {
  enum class Kind {
    Ignore,         // a kind the dialog does not handle
    ShowMessage,    // close the popup, show `message`, stay open
    LookUpDevices,  // signed in: keep `sessionId`, popup "Loading info...", send the lookup
    Finish,         // close the popup, keep `lookupReply`, end with IDOK
  } kind = Kind::Ignore;
  CString message;
  CString sessionId;
  CString lookupReply;
};
// The message a window shows for a failed request (no result, or status
// below 1), the localised text formatted with the error code.
CString FailedRequestText(const ApiResult* result, const LocalizedStrings& texts);

SignInAction TakeSignInResult(ApiResult* result, LPARAM kind, const LocalizedStrings& texts);

struct DeviceListAction {
  enum class Kind {
    Ignore,
    FailedThenClose,  // show `message`, then post WM_CLOSE (the sign-out question)
    Launch,           // merge `fresh` and launch, or launch from the current list without it
    SignedOut,        // show `message` when `showMessage`, then post WM_CLOSE (closing)
  } kind = Kind::Ignore;
  CString message;
  bool showMessage = false;  // also for an empty text (a refusal without "error_msg")
  // Launch: whether the reply parsed, and the fresh list read from it (the
  // caller owns and frees it; null also for an empty list).
  bool parsed = false;
  DeviceRecord* fresh = nullptr;
};
DeviceListAction TakeDeviceListResult(ApiResult* result, LPARAM kind, const LocalizedStrings& texts);

}  // namespace orvo::devmgr
