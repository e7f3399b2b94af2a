/*
 * Serves a fake account service over FakeHttpCamera. A sign-in with the right form fields creates
 * a session and registers that session's device lookup and sign-out paths under each language
 * prefix. The device list is built once from the simulator's camera command line and returned
 * unchanged to every known session. sessions_ and nextSession_ are shared between handlers and
 * kept under mutex_. WriteDeviceManagerSettings points the device manager at the server's port and
 * CA file.
 */
#include "tools/orvo-sim/sim_account_service.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

using orvo::test::HttpExchange;
using orvo::test::PeerConnection;

const char* const kLanguages[] = {"kr", "jp", "en"};

// Every reply closes the connection after sending; any status other than 200 is labelled Not
// Found.
void Reply(PeerConnection& connection, int status, const std::string& body) {
  char head[200];
  std::snprintf(head, sizeof head,
                "HTTP/1.1 %d %s\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: %zu\r\n"
                "Connection: close\r\n\r\n",
                status, status == 200 ? "OK" : "Not Found", body.size());
  connection.Send(std::string(head) + body);
  connection.Close();
}

std::string JsonText(const Json::Value& value) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, value);
}

// Failures the client should read still go out with status 200, carrying result fail and the
// message.
std::string Refusal(const std::string& message) {
  Json::Value reply;
  reply["result"] = "fail";
  reply["error_msg"] = message;
  return JsonText(reply);
}

// The last path segment: the session id of a lookup or sign-out.
std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// -1 marks a character that is not a hex digit, which leaves a percent sign undecoded.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DeviceList(const Json::Value& cameras) {
  Json::Value list(Json::arrayValue);
  for (const Json::Value& camera : cameras["Cameras"]) {
    const bool relay = camera["UseStreamingServer"].asString() == "yes";
    // Only H.264 cameras: the account's devices are all H.264.
    if (!relay && camera["Name"].asString().find("H.264") == std::string::npos) continue;
    Json::Value device;
    device["name"] = camera["Name"];
    std::string mac = camera["MacAddress"].asString();
    // MacAddress "00:11:22:33:44:55" becomes "001122334455".
    mac.erase(std::remove(mac.begin(), mac.end(), ':'), mac.end());
    device["mac"] = mac;
    // Relay cameras point at the streaming server's address and port, the others at their own URL
    // and port.
    device["connect_to"] = relay ? "stserver" : "device";
    device["address"] = relay ? camera["StreamingServerIP"] : camera["URL"];
    device["port"] = std::stoi(relay ? camera["StreamingServerPort"].asString() : camera["Port"].asString());
    device["id"] = camera["ID"];
    device["pw"] = camera["Password"];
    device["pan_tilt"] = "N";
    device["zoom"] = "N";
    list.append(device);
  }
  Json::Value reply;
  reply["result"] = "ok";
  reply["camera_list"] = list;
  return JsonText(reply);
}

}  // namespace

// Splits the body on '&' and returns the URL-decoded value of the first pair whose key matches, or
// an empty string when none does. For example, with "user_id=a%40b&user_pw=p+q", key "user_pw"
// gives "p q" and key "user_id" gives "a@b".
std::string FormValue(const std::string& body, const std::string& key) {
  std::size_t at = 0;
  while (at <= body.size()) {
    // For the last pair find gives npos, so end becomes the body's size; the next start, size + 1,
    // ends the loop.
    const std::size_t end = std::min(body.find('&', at), body.size());
    const std::string pair = body.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    if (eq != std::string::npos && pair.substr(0, eq) == key) {
      std::string out;
      for (std::size_t i = eq + 1; i < pair.size(); ++i) {
        if (pair[i] == '+') {
          out += ' ';
        } else if (pair[i] == '%' && i + 2 < pair.size() && HexValue(pair[i + 1]) >= 0 && HexValue(pair[i + 2]) >= 0) {
          out += static_cast<char>(HexValue(pair[i + 1]) * 16 + HexValue(pair[i + 2]));
          i += 2;
        } else {
          out += pair[i];
        }
      }
      return out;
    }
    at = end + 1;
  }
  return {};
}

SimAccountService::SimAccountService(const SimAccount& account, const Json::Value& cameras)
    : account_(account), devices_(DeviceList(cameras)) {
  // At first only the sign-in paths exist; the session paths are added on each sign-in.
  server_ = std::make_unique<orvo::test::FakeHttpCamera>(certificates_);
  for (const char* language : kLanguages) {
    const std::string prefix = std::string("/") + language;
    server_->Serve(prefix + "/signin", [this](const HttpExchange& r, PeerConnection& c) { SignIn(r, c); });
  }
}

void SimAccountService::SignIn(const HttpExchange& request, PeerConnection& connection) {
  if (request.method != "POST") return Reply(connection, 404, "");
  if (FormValue(request.body, "user_id") != account_.email || FormValue(request.body, "user_pw") != account_.password) {
    return Reply(connection, 200, Refusal("The e-mail address or the password is not right."));
  }
  std::string session;
  {
    orvo::platform::MutexLock lock(mutex_);
    std::random_device random;
    char id[64];
    // Ids look like sim-1-<eight hex digits>: the counter keeps them distinct, and the random part
    // varies them between runs.
    std::snprintf(id, sizeof id, "sim-%d-%08x", ++nextSession_, random());
    session = id;
    sessions_.insert(session);
  }
  // The session's own lookup and sign-out paths.
  for (const char* language : kLanguages) {
    const std::string prefix = std::string("/") + language;
    server_->Serve(prefix + "/device/lookup/" + session,
                   [this](const HttpExchange& r, PeerConnection& c) { Lookup(r, c); });
    server_->Serve(prefix + "/signout/" + session, [this](const HttpExchange& r, PeerConnection& c) { SignOut(r, c); });
  }
  Json::Value reply;
  reply["result"] = "ok";
  reply["uuid"] = session;
  Reply(connection, 200, JsonText(reply));
}

void SimAccountService::Lookup(const HttpExchange& request, PeerConnection& connection) {
  bool known = false;
  {
    orvo::platform::MutexLock lock(mutex_);
    // The session is the last path segment, so after a sign-out erases it, this answers 404.
    known = sessions_.count(LastSegment(request.path)) > 0;
  }
  if (request.method != "GET" || !known) return Reply(connection, 404, "");
  Reply(connection, 200, devices_);
}

void SimAccountService::SignOut(const HttpExchange& request, PeerConnection& connection) {
  bool known = false;
  {
    orvo::platform::MutexLock lock(mutex_);
    // Erasing here means a second sign-out of the same session gets the refusal.
    known = sessions_.erase(LastSegment(request.path)) > 0;
  }
  if (request.method != "DELETE" || !known) return Reply(connection, 200, Refusal("Not signed in."));
  std::fprintf(stderr, "orvo-sim: signed out\n");
  Reply(connection, 200, "{\"result\":\"ok\"}");
}

bool SimAccountService::WriteDeviceManagerSettings(const std::string& path) const {
  std::ofstream out(path, std::ios::trunc);
  out << "[General]\nLanguage=en\nServiceHost=127.0.0.1:" << port() << "\nCaBundle=" << CaFile() << "\n";
  out.close();
  // The stream is read after close so that a failed open or write returns false.
  return static_cast<bool>(out);
}
