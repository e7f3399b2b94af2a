/*
 * Serves scripted relay replies to test clients over loopback. Each accepted connection runs
 * HandleConnection. It reads and logs the client's first message, then uses, in this order of
 * preference, a route for that message's command, the general handler, or the scripted frames.
 * RelayFrame::Encode writes a 12-byte header (four magic bytes, then version, command, flags and
 * body length as big-endian words), then the body and the raw payload. Script, Serve and Route may
 * be called while connections are open, because each connection copies them under the mutex.
 * ServeLive, ServeCameraControl and ServeStorageStatus install ready-made handlers that reply and
 * then log messages until the client closes.
 */
#include "peers/fake_relay_server.h"

#include <algorithm>
#include <thread>

#include "peers/peer_base64.h"

namespace orvo::test {

namespace {

// High byte first, so 0x0102 becomes the bytes 0x01, 0x02.
void PutWord(std::string& out, WORD value) {
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value & 0xFF);
}

// The inverse of PutWord: the bytes 0x01, 0x02 give 0x0102.
WORD GetWord(const unsigned char* bytes) { return static_cast<WORD>((bytes[0] << 8) | bytes[1]); }

}  // namespace

std::string RelayFrame::Encode() const {
  // Flag bit 0x0010 selects Base64, so the announced length is that of the encoded text, not of
  // the raw body.
  const std::string text = (flags & 0x0010) ? EncodeBase64(body) : body;
  // A shorter magic is padded with spaces and a longer one is cut, so the header always stays 12
  // bytes.
  std::string frame = magic.substr(0, 4);
  frame.resize(4, ' ');
  frame += static_cast<char>(version >> 8);
  frame += static_cast<char>(version & 0xFF);
  PutWord(frame, command);
  PutWord(frame, flags);
  // The override lets a test announce a wrong length. The WORD cast wraps larger values, so 70000
  // goes out as 4464.
  PutWord(frame, static_cast<WORD>(bodyLengthOverride >= 0 ? bodyLengthOverride : static_cast<int>(text.size())));
  frame += text;
  frame += payload;
  // sendOnly defaults to the largest size_t, which sends the whole frame; with 5, only "ORVO" and
  // the version's high byte go out.
  return frame.substr(0, std::min(sendOnly, frame.size()));
}

RelayFrame RelayFrame::Json(const std::string& payload, const std::string& extraMembers) {
  RelayFrame frame;
  // FRAMESIZE announces the payload size, so Json("abc") carries 3. The extra members are joined
  // with a comma only when they are not empty.
  frame.body = "{\"RESULT\":\"ok\",\"RESULT_CODE\":200,\"FRAMESIZE\":" + std::to_string(payload.size()) +
               (extraMembers.empty() ? "" : "," + extraMembers) + "}";
  frame.payload = payload;
  return frame;
}

RelayFrame RelayFrame::KeyValue(const std::string& payload, const std::string& extraPairs) {
  RelayFrame frame;
  frame.version = 0x0101;
  frame.body = "RESULT=ok&RESULT_CODE=200&FRAMESIZE=" + std::to_string(payload.size()) +
               (extraPairs.empty() ? "" : "&" + extraPairs) + "\n";
  frame.payload = payload;
  return frame;
}

// Every connection the server accepts is handed to HandleConnection on this object.
FakeRelayServer::FakeRelayServer()
    : server_(std::make_unique<TcpPeerServer>([this](PeerConnection& c) { HandleConnection(c); })) {}

// The server is stopped before the members its callback uses are destroyed.
FakeRelayServer::~FakeRelayServer() { server_->Stop(); }

WORD FakeRelayServer::port() const { return server_->port(); }

// Replaces the whole script. This affects only connections that copy it afterwards.
void FakeRelayServer::Script(std::vector<RelayFrame> replies, Ending ending) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_ = std::move(replies);
  ending_ = ending;
}

void FakeRelayServer::Serve(Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

// A second Route for the same command replaces the earlier handler.
void FakeRelayServer::Route(WORD command, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[command] = std::move(handler);
}

std::vector<RelayMessageSeen> FakeRelayServer::Messages() const { return log_.Items(); }

bool FakeRelayServer::WaitForMessages(std::size_t count, std::chrono::milliseconds timeout) {
  return log_.WaitForItems(count, timeout);
}

int FakeRelayServer::ClientCloses() const { return log_.ClientCloses(); }

bool FakeRelayServer::WaitForClientCloses(int count, std::chrono::milliseconds timeout) {
  return log_.WaitForClientCloses(count, timeout);
}

std::vector<std::size_t> FakeRelayServer::BytesPerClosedConnection() const { return log_.ClosedConnectionBytes(); }

bool FakeRelayServer::ReadMessage(PeerConnection& connection, RelayMessageSeen& message) {
  unsigned char header[12];
  // A connection that ends before 12 bytes arrive yields false, and nothing is logged.
  if (!connection.ReceiveExact(header, sizeof header)) return false;
  message.magicOk = std::equal(header, header + 4, "ORVO");
  // An unframed URL: the 12 bytes already read become the start of its body.
  if (!message.magicOk && std::equal(header, header + 7, "http://")) {
    // A request of a server that takes no JSON: the camera's URL as plain
    // text, sent in one call, without framing.
    message.body.assign(reinterpret_cast<const char*>(header), sizeof header);
    char rest[2048];
    // A single Receive of at most 2048 bytes supplies the rest of the URL text.
    const int received = connection.Receive(rest, sizeof rest);
    if (received > 0) message.body.append(rest, static_cast<std::size_t>(received));
    log_.Add(message);
    return true;
  }
  // A header with the wrong magic that is not a URL is still parsed as a frame; magicOk records
  // the mismatch.
  message.version = GetWord(header + 4);
  message.command = GetWord(header + 6);
  message.flags = GetWord(header + 8);
  // The last header word gives the body length, 0 to 65535. For 0 no further receive is made.
  std::string body(GetWord(header + 10), '\0');
  if (!body.empty() && !connection.ReceiveExact(body.data(), body.size())) return false;
  message.body = (message.flags & 0x0010) ? DecodeBase64(body) : body;
  log_.Add(message);
  return true;
}

void FakeRelayServer::HandleConnection(PeerConnection& connection) {
  RelayMessageSeen request;
  if (!ReadMessage(connection, request)) return;
  if (!request.magicOk && request.command == 0 && request.body.rfind("http://", 0) == 0) return;  // nothing to answer
  std::vector<RelayFrame> replies;
  Ending ending;
  Handler handler;
  {
    // The copies let handlers run without holding the lock, and a concurrent Script call cannot
    // change a connection already being served.
    std::lock_guard<std::mutex> lock(mutex_);
    replies = replies_;
    ending = ending_;
    handler = handler_;
    // A route for the request's command overrides the handler set by Serve.
    if (auto route = routes_.find(request.command); route != routes_.end()) handler = route->second;
  }
  // A handler takes over the connection completely; the scripted frames and ending are not used.
  if (handler) {
    handler(request, connection);
    return;
  }
  for (const RelayFrame& frame : replies) {
    if (!connection.Send(frame.Encode())) return;
    // A cut frame ends the connection at once, so later frames and the ending are skipped.
    if (frame.sendOnly != static_cast<std::size_t>(-1)) return;  // a cut frame ends the connection
  }
  if (ending == Ending::Close) return;
  ReadUntilClientCloses(connection);
}

void FakeRelayServer::ReadUntilClientCloses(PeerConnection& connection) {
  RelayMessageSeen later;
  while (ReadMessage(connection, later)) {
  }
  // A connection ended by the server stopping is not counted as a client close; otherwise the
  // bytes it received are recorded.
  if (!connection.Stopping()) log_.AddClientClose(connection.BytesReceived());
}

void FakeRelayServer::ServeLive(std::string records, LiveOptions options) {
  Serve([this, records = std::move(records), options](const RelayMessageSeen& request, PeerConnection& connection) {
    // Any command other than start-live is refused with 400, whatever refusalCode says.
    const int refusal = request.command != kRelayStartLive ? 400 : options.refusalCode;
    if (refusal != 0) {
      RelayFrame reply;
      reply.command = request.command;
      reply.body = "{\"RESULT\":\"fail\",\"RESULT_CODE\":" + std::to_string(refusal) + "}";
      connection.Send(reply.Encode());
      return;
    }
    RelayFrame accepted = RelayFrame::Json("");
    accepted.command = kRelayStartLive;
    if (!connection.Send(accepted.Encode())) return;
    // chunk 0 sends all the records as one payload. The max with 1 keeps the step above zero, and
    // empty records send no payload at all.
    const std::size_t chunk = options.chunk ? options.chunk : std::max<std::size_t>(records.size(), 1);
    do {
      for (std::size_t at = 0; at < records.size(); at += chunk) {
        RelayFrame frame = RelayFrame::Json(records.substr(at, chunk));
        frame.command = kRelayStartLive;
        if (!connection.Send(frame.Encode())) return;
        // Pacing of a live camera, not synchronisation.
        if (options.repeatGap.count() > 0) std::this_thread::sleep_for(options.repeatGap);
      }
    } while (options.repeatGap.count() > 0 && !connection.Stopping());
    // With a positive repeatGap this is reached only once the connection is stopping.
    if (options.ending == Ending::WaitForClose) ReadUntilClientCloses(connection);
  });
}

void FakeRelayServer::ServeCameraControl(std::string namesReply) {
  const Handler control = [this, namesReply = std::move(namesReply)](const RelayMessageSeen& request,
                                                                     PeerConnection& connection) {
    std::string payload;
    if (request.command == kRelayCameraCgi)
      payload = request.body.find("method=inform") != std::string::npos ? namesReply : "OK\n";
    ReplyThenWait(request, connection, payload);
  };
  Route(kRelayPtz, control);
  Route(kRelayCameraCgi, control);
}

void FakeRelayServer::ServeStorageStatus(std::string answer) {
  Route(kRelayStorageStatus,
        [this, answer = std::move(answer)](const RelayMessageSeen& request, PeerConnection& connection) {
          ReplyThenWait(request, connection, answer);
        });
}

void FakeRelayServer::ReplyThenWait(const RelayMessageSeen& request, PeerConnection& connection,
                                    const std::string& payload) {
  // The reply repeats the request's command, and FRAMESIZE equals the payload size.
  RelayFrame reply = RelayFrame::Json(payload);
  reply.command = request.command;
  if (!connection.Send(reply.Encode())) return;
  ReadUntilClientCloses(connection);
}

}  // namespace orvo::test
