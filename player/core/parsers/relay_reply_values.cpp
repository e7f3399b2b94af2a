#include "player/core/parsers/relay_reply_values.h"

#include <json/json.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "player/core/parsers/text_helpers.h"

namespace {

bool HasKeyValueBody(const RelayMessage& message) { return GetRelayVersion(message) < RELAY_VERSION; }

// Parses the body as a JSON object; anything else (no body, bad JSON, an
// array or a scalar, nesting too deep for the reader) counts as a body that
// does not parse.
bool ParseJsonBody(const RelayMessage& message, Json::Value& root) {
  if (!message.Body) return false;
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  const char* begin = message.Body;
  std::string errors;
  try {
    return reader->parse(begin, begin + std::strlen(begin), &root, &errors) && root.isObject();
  } catch (const Json::Exception&) {
    return false;  // the reader throws on nesting deeper than its limit
  }
}

int JsonInteger(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue:
      return 0;  // absent counts as the text "0"
    case Json::stringValue:
      return LeadingInteger(value.asString());
    case Json::intValue: {
      const Json::LargestInt v = value.asLargestInt();
      return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
    }
    case Json::uintValue: {
      const Json::LargestUInt v = value.asLargestUInt();
      return v > static_cast<Json::LargestUInt>(INT_MAX) ? INT_MAX : static_cast<int>(v);
    }
    default:
      return 0;  // reals (1024.0 too), booleans, arrays, objects
  }
}

// A JSON member as text: strings as they are, other scalars in their JSON
// spelling, arrays and objects as `fallback`.
std::string JsonText(const Json::Value& value, const std::string& fallback) {
  if (value.isNull() || value.isArray() || value.isObject()) return fallback;
  return value.asString();
}

int ReadInteger(const RelayMessage& message, const char* key) {
  if (HasKeyValueBody(message)) {
    const std::string pair = std::string(key) + "=";
    return GetKeyValueInt(pair.c_str(), message.Body);
  }
  Json::Value root;
  if (!ParseJsonBody(message, root)) return 0;
  return JsonInteger(root.get(key, Json::Value()));
}

}  // namespace

int GetRelayFrameSize(const RelayMessage& message) { return ReadInteger(message, "FRAMESIZE"); }

int GetRelayResultCode(const RelayMessage& message) { return ReadInteger(message, "RESULT_CODE"); }

int IsRelayResultOk(const RelayMessage& message) {
  CString result;
  if (HasKeyValueBody(message)) {
    result = GetKeyValue("RESULT=", message.Body);
  } else {
    Json::Value root;
    if (!ParseJsonBody(message, root)) return 0;
    result = CString(JsonText(root.get("RESULT", Json::Value()), "").c_str());
  }
  return result.CompareNoCase(L"ok") == 0 ? 1 : 0;
}

CString GetRelayCameraId(const RelayMessage& message) {
  if (!message.Body) return CString();
  if (HasKeyValueBody(message)) return GetKeyValue("CAMID=", message.Body);
  Json::Value root;
  if (!ParseJsonBody(message, root)) return CString(L"0");
  return CString(JsonText(root.get("CAMID", Json::Value()), "0").c_str());
}
