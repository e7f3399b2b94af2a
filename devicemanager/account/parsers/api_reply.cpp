/*
 * Parses the account service's JSON replies with jsoncpp. ParseJsonObject is the common entry: it
 * catches the reader's exceptions and rejects any top-level value that is not an object.
 * ReadAccountReply builds on it and leaves the outcome NotParsed whenever a member it reads has an
 * unexpected type.
 */
#include "devicemanager/account/parsers/api_reply.h"

#include <json/reader.h>

#include <memory>

#include "devicemanager/storage/text_encodings.h"

namespace orvo::devmgr {

bool ParseJsonObject(std::string_view text, Json::Value& root, std::string* errors) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string messages;
  bool parsed = false;
  try {
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &messages);
  } catch (const Json::Exception& e) {
    messages = e.what();  // nesting deeper than the reader's limit
  }
  if (parsed && !root.isObject()) {
    parsed = false;
    messages = "the reply is not a JSON object";
  }
  if (errors) *errors = messages;
  return parsed;
}

AccountReply ReadAccountReply(std::string_view text, int kind) {
  AccountReply reply;
  Json::Value root;
  if (!ParseJsonObject(text, root)) return reply;
  const Json::Value& result = root["result"];
  const Json::Value& message = root["error_msg"];
  // Example: {"result":1} stays NotParsed, {"result":"no","error_msg":"bad"} is Refused with
  // "bad", and a reply without "result" is Refused.
  if ((!result.isNull() && !result.isString()) || (!message.isNull() && !message.isString())) return reply;
  if (message.isString()) reply.errorMessage = Utf8ToWide(message.asString());
  if (!result.isString() || result.asString() != "ok") {
    reply.outcome = AccountReply::Outcome::Refused;
    return reply;
  }
  if (kind == API_SIGN_IN) {
    const Json::Value& uuid = root["uuid"];
    // An "ok" sign-in without a text "uuid" stays NotParsed, though errorMessage may already be
    // set.
    if (!uuid.isString()) return reply;
    reply.sessionId = Utf8ToWide(uuid.asString());
  }
  reply.outcome = AccountReply::Outcome::Ok;
  return reply;
}

}  // namespace orvo::devmgr
