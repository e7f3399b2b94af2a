/*
 * Plays a camera's recorder for tests over HTTP, through a FakeHttpCamera's handlers, and over the
 * relay, through FakeRelayServer routes. Both ways read the request's values from a query text or
 * a JSON body, build search answers with Records from the SyntheticRecording, and stream picture
 * blocks chosen by StreamSeconds, made one at a time by StreamBlock. faults_, guarded by mutex_,
 * holds a fault per request kind, which the transports turn into refusals, stalls, closes, floods
 * or damaged blocks. options_ is fixed at construction.
 */
#include "peers/fake_recorder.h"

#include <json/json.h>

#include <cstdlib>
#include <ctime>

#include "peers/h264_record_stream.h"

namespace orvo::test {

namespace {

constexpr WORD kCmdGetSystime = 0x40;
constexpr WORD kCmdGetMonth = 0x41;
constexpr WORD kCmdGetDay = 0x42;
constexpr WORD kCmdGetImages = 0x43;
constexpr WORD kCmdStopImages = 0x45;
constexpr WORD kCmdRecordCfg = 0x71;
constexpr WORD kCmdVideoCfg = 0x72;

// The value of `key` ("cmd", "time"...) in a query or URL text, empty when
// absent.
std::string QueryValue(const std::string& text, const std::string& key) {
  // Matches the key only at the start of the text or right after '?' or '&', so "cmd" does not
  // match "xcmd="; in "...?cmd=get_day&daysec=86400" the key "daysec" gives "86400". The value
  // ends at '&', CR, LF or the end.
  for (std::size_t at = text.find(key + "="); at != std::string::npos; at = text.find(key + "=", at + 1)) {
    if (at > 0 && text[at - 1] != '?' && text[at - 1] != '&') continue;
    const std::size_t begin = at + key.size() + 1;
    return text.substr(begin, text.find_first_of("&\r\n", begin) - begin);
  }
  return {};
}

// Base-10 parse; an empty or non-numeric text gives 0.
long Number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

RecorderRequest RequestOfCmd(const std::string& cmd) {
  if (cmd == "get_systime") return RecorderRequest::Clock;
  if (cmd == "get_month") return RecorderRequest::Month;
  if (cmd == "get_day") return RecorderRequest::Day;
  // Any other command, including get_images, get_a_image or none at all, is a picture request.
  return RecorderRequest::Images;
}

// Faults without a case here (None, Silent, BadMarker, FrameTooLong, Repeat) give 200 with the
// body.
HttpAnswer FaultAnswer(RecorderFault fault, std::string body) {
  switch (fault) {
    case RecorderFault::NotFound:
      return HttpAnswer::Status(404, "<html>404 Not Found</html>");
    case RecorderFault::NotFoundEmpty:
      return HttpAnswer::Status(404);
    case RecorderFault::Unauthorized:
      return HttpAnswer::Challenge("Basic");
    case RecorderFault::Close: {
      HttpAnswer answer;
      answer.closeWithoutAnswer = true;
      return answer;
    }
    case RecorderFault::Stall: {
      // No length: even an empty answer leaves the client waiting.
      HttpAnswer answer = HttpAnswer::Ok(std::move(body));
      answer.framing = HttpAnswer::Framing::UntilClose;
      // stallAfter 0 sends only the headers before holding the connection.
      answer.stallAfter = 0;
      return answer;
    }
    case RecorderFault::Flood: {
      HttpAnswer answer = HttpAnswer::Ok(std::move(body));
      answer.framing = HttpAnswer::Framing::UntilClose;
      answer.repeatBody = true;
      return answer;
    }
    default:
      return HttpAnswer::Ok(std::move(body));
  }
}

// The relay's refusal frame, carrying the given code.
RelayFrame Refusal(WORD command, int code) {
  RelayFrame frame;
  frame.command = command;
  frame.body = "{\"RESULT\":\"fail\",\"RESULT_CODE\":" + std::to_string(code) + "}";
  return frame;
}

RelayFrame Reply(WORD command, const std::string& payload) {
  RelayFrame frame = RelayFrame::Json(payload);
  frame.command = command;
  return frame;
}

}  // namespace

FakeRecorder::FakeRecorder(const SyntheticRecording& recording, RecorderOptions options)
    : recording_(recording), options_(std::move(options)) {}

int32_t FakeRecorder::Clock() const {
  // options_.clock 0 means the current time at each call.
  return options_.clock != 0 ? options_.clock : static_cast<int32_t>(std::time(nullptr));
}

void FakeRecorder::SetFault(RecorderRequest request, RecorderFault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A fault stays for every later request of that kind until it is set again.
  faults_[request] = fault;
}

RecorderFault FakeRecorder::FaultOf(RecorderRequest request) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = faults_.find(request);
  return found == faults_.end() ? RecorderFault::None : found->second;
}

// get_systime gives the clock as 4 little-endian bytes, followed by the 4-byte kind in the second
// protocol (8 bytes in all); month and day records come from the recording; any other command
// gives an empty result.
std::string FakeRecorder::Records(const std::string& cmd, bool secondProtocol, int year, int month, int32_t day) const {
  std::string record;
  if (cmd == "get_systime") {
    PutLE32(record, static_cast<uint32_t>(Clock()));
    if (secondProtocol) PutLE32(record, static_cast<uint32_t>(options_.kind));
  } else if (cmd == "get_month") {
    record = recording_.MonthRecord(year, month);
  } else if (cmd == "get_day") {
    record = recording_.DayRecord(day, secondProtocol);
  }
  return record;
}

std::vector<int32_t> FakeRecorder::StreamSeconds(const std::string& cmd, int32_t time, uint32_t blockNumber,
                                                 uint32_t dataSize) const {
  // A nonzero time starts there. With time 0 the block number is used when the time TimeOfBlock
  // gives for it is recorded, or else taken as a time itself; a named size then moves a recorded
  // start one second on. get_a_image gets one second, other requests up to maxBlocks.
  int32_t start = time;
  if (time == 0) {
    // A block number, or (as the newest-slot request sends it) a time.
    start = recording_.IsRecorded(recording_.TimeOfBlock(blockNumber)) ? recording_.TimeOfBlock(blockNumber)
                                                                       : static_cast<int32_t>(blockNumber);
    // A block named with its size (a step forward) asks for the one after.
    if (dataSize > 0 && recording_.IsRecorded(start)) start += 1;
  }
  return recording_.SecondsFrom(start, cmd == "get_a_image" ? 1 : options_.maxBlocks);
}

std::string FakeRecorder::StreamBlock(int32_t time, std::size_t index, RecorderFault fault) const {
  std::string block = recording_.Block(time);
  // Only the second block (index 1) has its first four bytes replaced, so a one-block stream is
  // unchanged.
  if (fault == RecorderFault::BadMarker && index == 1) block.replace(0, 4, "\x78\x56\x34\x12", 4);
  if (fault == RecorderFault::FrameTooLong && index == 0) {
    if (recording_.video()) {
      // The first frame claims more bytes than its block holds.
      const uint32_t blockLength = static_cast<uint32_t>(block.size() - kBlockHeaderBytes);
      const uint32_t claimed = blockLength + 1000;
      // Writes the claim little-endian into the three bytes after the block header: a block of
      // 5000 bytes claims 6000 = 0x001770, giving 0x70, 0x17, 0x00; the byte after them is left as
      // it was.
      block[kBlockHeaderBytes] = static_cast<char>(claimed & 0xFF);
      block[kBlockHeaderBytes + 1] = static_cast<char>((claimed >> 8) & 0xFF);
      block[kBlockHeaderBytes + 2] = static_cast<char>((claimed >> 16) & 0xFF);
    } else {
      // A picture longer than any picture buffer; the stream ends inside it.
      std::string length;
      PutLE32(length, 0x7FFFFFF0);
      block.replace(4, 4, length);
    }
  }
  return block;
}

void FakeRecorder::ServeOn(FakeHttpCamera& camera) {
  camera.Serve("/user/nph-loadconfig.cgi", [this, &camera](const HttpExchange& request, PeerConnection& connection) {
    // "record.cfg" anywhere in the target picks the record config; every other request on this
    // path gets the video config.
    const bool record = request.target.find("record.cfg") != std::string::npos;
    const RecorderFault fault = FaultOf(record ? RecorderRequest::RecordCfg : RecorderRequest::VideoCfg);
    camera.SendAnswer(FaultAnswer(fault, record ? options_.recordCfg : options_.videoCfg), connection);
  });
  // Four routes, both folders by both CGIs, each handler knowing which CGI it serves. The handlers
  // keep `this` and `camera`, hence the lifetime rule of the header.
  for (const char* folder : {"/user/", "/admin/"}) {
    for (const bool second : {true, false}) {
      camera.Serve(std::string(folder) + (second ? "nph-2dbcmd.cgi" : "nph-dbcmd.cgi"),
                   [this, &camera, second](const HttpExchange& request, PeerConnection& connection) {
                     ServeHttp(camera, second, request, connection);
                   });
    }
  }
}

void FakeRecorder::ServeHttp(FakeHttpCamera& camera, bool secondCgi, const HttpExchange& request,
                             PeerConnection& connection) {
  // A first-protocol recorder refuses the second CGI, with or without a body as the options say.
  if (secondCgi && !options_.secondProtocol) {
    camera.SendAnswer(
        options_.notFoundWithBody ? HttpAnswer::Status(404, "<html>404 Not Found</html>") : HttpAnswer::Status(404),
        connection);
    return;
  }
  const std::string cmd = QueryValue(request.target, "cmd");
  const RecorderRequest which = RequestOfCmd(cmd);
  const RecorderFault fault = FaultOf(which);
  // Sends nothing and waits for the client to close; returning from a handler ends the connection.
  if (fault == RecorderFault::Silent) {
    connection.WaitForClientClose();
    return;
  }
  if (which != RecorderRequest::Images) {
    const std::string records = Records(cmd, secondCgi, static_cast<int>(Number(QueryValue(request.target, "year"))),
                                        static_cast<int>(Number(QueryValue(request.target, "month"))),
                                        static_cast<int32_t>(Number(QueryValue(request.target, "daysec"))));
    // A command without records gets a plain 404 whatever the fault; otherwise the fault shapes
    // the record answer (Flood repeats it, Stall sends only headers).
    camera.SendAnswer(records.empty() ? HttpAnswer::Status(404) : FaultAnswer(fault, records), connection);
    return;
  }
  // Faults that damage or repeat a stream go on to streaming; every other fault answers with an
  // empty body.
  if (fault != RecorderFault::None && fault != RecorderFault::BadMarker && fault != RecorderFault::FrameTooLong &&
      fault != RecorderFault::Repeat) {
    camera.SendAnswer(FaultAnswer(fault, {}), connection);
    return;
  }
  const std::vector<int32_t> seconds =
      StreamSeconds(cmd, static_cast<int32_t>(Number(QueryValue(request.target, "time"))),
                    static_cast<uint32_t>(Number(QueryValue(request.target, "blocknum"))),
                    static_cast<uint32_t>(Number(QueryValue(request.target, "datasize"))));
  // Headers by hand with Connection: close, since the stream has no length and its blocks are made
  // as they go out.
  if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n"))
    return;
  // Repeat sends the same seconds again until a send fails; otherwise they go out once.
  do {
    for (std::size_t i = 0; i < seconds.size(); ++i)
      if (!connection.Send(StreamBlock(seconds[i], i, fault))) return;
  } while (fault == RecorderFault::Repeat);  // until the client closes
}

void FakeRecorder::ServeOn(FakeRelayServer& relay) {
  // The stop command has no route; it is read inside the stream loop of ServeRelayRequest.
  for (WORD command : {kCmdGetSystime, kCmdGetMonth, kCmdGetDay, kCmdGetImages, kCmdRecordCfg, kCmdVideoCfg}) {
    relay.Route(command, [this, &relay](const RelayMessageSeen& request, PeerConnection& connection) {
      ServeRelayRequest(relay, request, connection);
    });
  }
}

void FakeRecorder::ServeRelayRequest(FakeRelayServer& relay, const RelayMessageSeen& request,
                                     PeerConnection& connection) {
  Json::Value body;
  // A body that parses as a JSON object is read by keys; anything else is read as query text.
  // Missing keys give 0.
  const bool json = Json::Reader().parse(request.body, body) && body.isObject();
  RecorderRequest which = RecorderRequest::Images;
  std::string payload;
  // A picture request (and any command not listed) keeps the kind Images with no payload.
  switch (request.command) {
    case kCmdRecordCfg:
      which = RecorderRequest::RecordCfg;
      payload = options_.recordCfg;
      break;
    case kCmdVideoCfg:
      which = RecorderRequest::VideoCfg;
      payload = options_.videoCfg;
      break;
    case kCmdGetSystime:
      which = RecorderRequest::Clock;
      payload = Records("get_systime", options_.secondProtocol, 0, 0, 0);
      break;
    case kCmdGetMonth:
      which = RecorderRequest::Month;
      payload = Records("get_month", true, json ? body.get("YEAR", 0).asInt() : 0,
                        json ? body.get("MONTH", 0).asInt() : 0, 0);
      break;
    case kCmdGetDay:
      which = RecorderRequest::Day;
      payload = Records("get_day", options_.secondProtocol, 0, 0,
                        json ? static_cast<int32_t>(body.get("DATETIME", 0).asInt64()) : 0);
      break;
    default:
      break;
  }
  const RecorderFault fault = FaultOf(which);
  // Close ends without a word; Stall and Silent send nothing and read until the client closes;
  // refusals carry 401 for Unauthorized and 404 otherwise. Other faults go on, BadMarker and
  // FrameTooLong to StreamBlock.
  switch (fault) {
    case RecorderFault::Close:
      return;
    case RecorderFault::Stall:
    case RecorderFault::Silent:
      relay.ReadUntilClientCloses(connection);
      return;
    case RecorderFault::NotFound:
    case RecorderFault::NotFoundEmpty:
    case RecorderFault::Unauthorized:
      connection.Send(Refusal(request.command, fault == RecorderFault::Unauthorized ? 401 : 404).Encode());
      relay.ReadUntilClientCloses(connection);
      return;
    default:
      break;
  }
  // A search reply goes out even when its record is empty; the connection then stays open until
  // the client closes it.
  if (which != RecorderRequest::Images) {
    connection.Send(Reply(request.command, payload).Encode());
    relay.ReadUntilClientCloses(connection);
    return;
  }
  // A recorded stream: the acceptance, then one block per message, each
  // sent after the client acknowledged the one before; a stop request or a
  // close ends it.
  const std::string cmd = json ? "get_images" : QueryValue(request.body, "cmd");
  const int32_t time = json ? static_cast<int32_t>(body.get("DATETIME", 0).asInt64())
                            : static_cast<int32_t>(Number(QueryValue(request.body, "time")));
  const uint32_t blockNumber = json ? 0 : static_cast<uint32_t>(Number(QueryValue(request.body, "blocknum")));
  const uint32_t dataSize = json ? 0 : static_cast<uint32_t>(Number(QueryValue(request.body, "datasize")));
  // The acceptance: a reply with an empty payload before any block.
  if (!connection.Send(Reply(request.command, "").Encode())) return;
  const std::vector<int32_t> seconds = StreamSeconds(cmd, time, blockNumber, dataSize);
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    if (!connection.Send(Reply(request.command, StreamBlock(seconds[i], i, fault)).Encode())) return;
    RelayMessageSeen next;
    // Lockstep: each block waits for the client's next message; a failed read ends the stream and
    // a stop request breaks out of it.
    if (!relay.ReadMessage(connection, next)) return;
    if (next.command == kCmdStopImages) break;
  }
  // After the last block or a stop, the connection is held until the client closes it.
  relay.ReadUntilClientCloses(connection);
}

}  // namespace orvo::test
