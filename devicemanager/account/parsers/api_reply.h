// What the device manager makes of the account service's replies. The JSON
// reader never throws out of here: a reply that is not a JSON object, or a
// member of another type than expected, counts as a reply that does not
// parse.
#pragma once

#include <string>
#include <string_view>

#include <json/value.h>

#include "devicemanager/account/parsers/api_request_type.h"
#include "platform/base/cstring.h"

namespace orvo::devmgr {

// Parses `text` as a JSON object; `errors` receives the reader's messages.
bool ParseJsonObject(std::string_view text, Json::Value& root, std::string* errors = nullptr);

struct AccountReply {
  enum class Outcome { NotParsed, Refused, Ok } outcome = Outcome::NotParsed;
  CString errorMessage;  // "error_msg" from UTF-8; empty when missing
  CString sessionId;     // "uuid" of an accepted sign-in
};

// A sign-in or sign-out reply. "result" must be the text "ok" exactly; a
// sign-in that is "ok" must carry its "uuid" as a text. `kind` is an
// ApiRequestType.
AccountReply ReadAccountReply(std::string_view text, int kind);

}  // namespace orvo::devmgr
