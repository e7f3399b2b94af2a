// The relay server over loopback on an ephemeral port, speaking the "ORVO"
// framing: it reads the client's request message, answers with the frames a
// test scripted (JSON or KEY=value bodies, payloads of any size, several
// messages, broken frames, an early close) and then waits for the client to
// close, recording every further message the client sends. See
// docs/peers.md.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/peer_connection.h"
#include "peers/peer_log.h"
#include "peers/tcp_peer_server.h"
#include "peers/wait_bound.h"
#include "platform/base/wintypes.h"

namespace orvo::test {

// The commands a camera behind the relay answers: live video, pan/tilt/zoom,
// storage status and other camera CGIs passed on.
constexpr WORD kRelayStartLive = 0x20;
constexpr WORD kRelayPtz = 0x60;
constexpr WORD kRelayStorageStatus = 0x70;
constexpr WORD kRelayCameraCgi = 0x80;

// A message as the fake sends it.
struct RelayFrame {
  std::string magic = "ORVO";
  WORD version = 0x0102;
  WORD command = 0;
  WORD flags = 0x0010;  // the body goes out as Base64
  std::string body;     // before Base64
  std::string payload;  // raw bytes after the body
  // Announced body length instead of the real one (0 for an empty body).
  int bodyLengthOverride = -1;
  // Send only this many bytes of the frame, then close the connection.
  std::size_t sendOnly = static_cast<std::size_t>(-1);

  // Header, body and payload, as they go over the wire.
  std::string Encode() const;

  // A JSON reply: {"RESULT":"ok","RESULT_CODE":200,"FRAMESIZE":<payload size>}
  // with `extraMembers` (such as "\"CAMID\":\"x\"") added.
  static RelayFrame Json(const std::string& payload, const std::string& extraMembers = "");
  // The same as KEY=value text of a version 0x0101 server.
  static RelayFrame KeyValue(const std::string& payload, const std::string& extraPairs = "");
};

// A message as the fake received it.
// A plain-text URL that a client sends unframed (to a server that takes no
// JSON) is recorded as a message without magic whose body is that text; the
// fake then closes the connection.
struct RelayMessageSeen {
  bool magicOk = false;
  WORD version = 0;
  WORD command = 0;
  WORD flags = 0;
  std::string body;  // Base64-decoded when the flags say so
};

class FakeRelayServer {
 public:
  enum class Ending {
    WaitForClose,  // keep reading the client's messages until it closes
    Close,         // close right after the scripted frames
  };

  FakeRelayServer();
  ~FakeRelayServer();

  WORD port() const;

  // What every connection gets after the client's first message.
  void Script(std::vector<RelayFrame> replies, Ending ending = Ending::WaitForClose);
  // Or a handler that takes over after the first message (streams).
  using Handler = std::function<void(const RelayMessageSeen& request, PeerConnection& connection)>;
  void Serve(Handler handler);

  // A handler for the requests of one command, before Script and Serve
  // (the recorder's commands beside a live stream).
  void Route(WORD command, Handler handler);

  // The live stream of a camera: the first message must be a start-live
  // request (command 0x20, else the reply is a refusal with RESULT_CODE
  // 400); `refusalCode` other than 0 refuses it with that code. An accepted
  // request gets a reply without payload, then the records in relay
  // payloads of at most `chunk` bytes (0: one payload). Afterwards the fake
  // closes (`ending` Close) or records the client's further messages (the
  // stop-live request) until it closes. A `repeatGap` above 0 sends the
  // records again and again, one payload every `repeatGap`, until the client
  // closes (a live camera; the client's messages are then not recorded).
  struct LiveOptions {
    std::size_t chunk = 0;
    int refusalCode = 0;
    Ending ending = Ending::WaitForClose;
    std::chrono::milliseconds repeatGap{0};
  };
  void ServeLive(std::string records, LiveOptions options);
  void ServeLive(std::string records) { ServeLive(std::move(records), LiveOptions{}); }

  // The relay's forwarding of camera control: a pan/tilt/zoom request
  // (command 0x60) gets a reply without payload; a camera CGI request
  // (command 0x80) gets the CGI's text as payload: `namesReply` for a "URL"
  // with "method=inform", the camera's "OK" for any other. Served beside a
  // live stream or a script, whatever the connection's first message.
  // (Routes of those two commands.)
  void ServeCameraControl(std::string namesReply);

  // The relay's answer to a camera's storage-status request (command 0x70):
  // `answer` (two 32-bit words, StorageStatusAnswer) as the payload of one
  // reply. Served beside anything else, whatever the connection's first
  // message. (A route of that command.)
  void ServeStorageStatus(std::string answer);

  // For handlers: reads (and records) the client's next message; false when
  // the connection ended first. And: records the client's messages until it
  // closes.
  bool ReadMessage(PeerConnection& connection, RelayMessageSeen& message);
  void ReadUntilClientCloses(PeerConnection& connection);

  // Every message received, in order, over all connections.
  std::vector<RelayMessageSeen> Messages() const;
  bool WaitForMessages(std::size_t count, std::chrono::milliseconds timeout = kConditionWait);

  // Connections the client closed, and the bytes each of those brought.
  int ClientCloses() const;
  bool WaitForClientCloses(int count, std::chrono::milliseconds timeout = kConditionWait);
  std::vector<std::size_t> BytesPerClosedConnection() const;

 private:
  void HandleConnection(PeerConnection& connection);
  // One JSON reply to the request with `payload`, then the client's
  // further messages until it closes.
  void ReplyThenWait(const RelayMessageSeen& request, PeerConnection& connection, const std::string& payload);

  mutable std::mutex mutex_;  // guards the script
  std::vector<RelayFrame> replies_;
  Ending ending_ = Ending::WaitForClose;
  Handler handler_;
  std::map<WORD, Handler> routes_;
  PeerLog<RelayMessageSeen> log_;
  std::unique_ptr<TcpPeerServer> server_;
};

}  // namespace orvo::test
