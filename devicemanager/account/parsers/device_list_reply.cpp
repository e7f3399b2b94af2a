/*
 * Converts a device lookup reply into device records. ParseDeviceList parses the JSON object and
 * checks that "camera_list" is absent or an array. For each entry, EntryTexts maps the service's
 * members onto the 21 record texts. Entries whose members have the expected types are appended;
 * the others are logged and skipped.
 */
#include "devicemanager/account/parsers/device_list_reply.h"

#include "devicemanager/account/parsers/api_reply.h"
#include "devicemanager/storage/env_settings.h"
#include "devicemanager/storage/text_encodings.h"
#include "platform/base/textconv.h"

namespace {

using orvo::devmgr::DeviceManagerWarning;

// A member that must be a text when present.
bool ReadText(const Json::Value& entry, const char* key, CString& out) {
  const Json::Value& v = entry[key];
  // An absent member leaves out as it was, so the text stays empty.
  if (v.isNull()) return true;
  if (!v.isString()) return false;
  out = Utf8ToWide(v.asString());
  return true;
}

// The 21 texts of one entry; false when a member has the wrong type.
bool EntryTexts(const Json::Value& entry, DeviceTexts& t) {
  if (!entry.isObject()) return false;
  CString name, mac, connectTo, address, id, pw, panTilt, zoom;
  if (!ReadText(entry, "name", name) || !ReadText(entry, "mac", mac) || !ReadText(entry, "connect_to", connectTo) ||
      !ReadText(entry, "address", address) || !ReadText(entry, "id", id) || !ReadText(entry, "pw", pw) ||
      !ReadText(entry, "pan_tilt", panTilt) || !ReadText(entry, "zoom", zoom)) {
    return false;
  }
  const Json::Value& portValue = entry["port"];
  if (!portValue.isNull() && !portValue.isInt()) return false;
  CString port;
  // A missing port becomes "0"; a port that is not an integer was rejected just above.
  port.Format(L"%d", portValue.isNull() ? 0 : portValue.asInt());
  const bool pt = panTilt == L"Y";
  const bool zm = zoom == L"Y";
  CString* v = t.values;
  // An empty name becomes "0".
  v[0] = name.IsEmpty() ? CString(L"0") : name;
  // The address serves both as the device URL and as the streaming server address, and the port
  // likewise fills both port fields.
  v[1] = address;
  v[2] = port;
  v[3] = L"554";
  v[4] = id;
  v[5] = pw;
  v[6] = L"05";
  v[7] = L"Secondary";
  v[8] = address;
  v[9] = port;
  v[10] = L"false";
  v[11] = L"false";
  v[12] = pt ? L"true" : L"false";
  v[13] = zm ? L"true" : L"false";
  // Only an exact "Y" counts. Example: pan_tilt and zoom both "Y" make texts 12 to 14 "true" and
  // text 16 "10". Pan_tilt alone makes only text 12 "true" and text 16 "0".
  v[14] = pt && zm ? L"true" : L"false";
  v[15] = L"true";
  v[16] = pt && zm ? L"10" : L"0";
  v[17] = L"true";
  v[18] = mac;
  // Only the exact text "stserver" sets text 19 to "true".
  v[19] = connectTo == L"stserver" ? L"true" : L"false";
  v[20] = L"true";
  return true;
}

}  // namespace

int ParseDeviceList(std::string_view reply, DeviceRecord** head) {
  Json::Value root;
  std::string errors;
  const bool parsed = orvo::devmgr::ParseJsonObject(reply, root, &errors);
  const Json::Value& list = parsed ? root["camera_list"] : root;
  // An absent "camera_list" is accepted: the result is 0 with nothing appended.
  if (!parsed || !(list.isNull() || list.isArray())) {
    if (parsed) errors = "\"camera_list\" is not an array";
    CString line;
    line.Format(L"Failed to parse request(%s).\r\n", orvo::platform::NarrowToWide(errors).c_str());
    DeviceManagerWarning(line);
    return -1;
  }
  DeviceRecord** tail = DeviceListTail(head);
  // The isArray test covers the absent list, so the loop does not run.
  for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
    DeviceTexts texts;
    if (!EntryTexts(list[i], texts)) {
      CString line;
      line.Format(L"device entry %u skipped: a member has an unexpected type", static_cast<unsigned>(i));
      DeviceManagerWarning(line);
      continue;
    }
    tail = AppendDeviceAtTail(tail, texts);
  }
  return 0;
}
