/*
 * Connects simulated cameras to the fake HTTP and relay servers by registering handlers, which
 * then run on the servers' connection threads. Each live viewer gets its own StreamLive loop and
 * encoder, which paints the camera at the live pace and sends media records until the connection
 * stops or a send fails. The HTTP and relay routes differ only in how each batch of records is
 * wrapped. Relay requests find their camera by the normalised CAMID in their JSON body, and relay
 * answers other than the live stream go out through ReplyThenWait, which keeps the connection open
 * until the client closes it.
 */
#include "tools/orvo-sim/sim_camera_serving.h"

#include <algorithm>
#include <functional>
#include <thread>

#include <json/json.h>

#include "peers/h264_record_stream.h"
#include "peers/iva_event_stream.h"
#include "peers/ptz_cgi.h"

using orvo::test::HttpExchange;
using orvo::test::PeerConnection;
using orvo::test::RelayFrame;
using orvo::test::RelayMessageSeen;

namespace sim {

namespace {

// Tags of the camera's SEI metadata blocks: event text, power status.
constexpr uint16_t kSeiEvents = 0x5A03;
constexpr uint16_t kSeiPower = 0x5A06;
// Between two analytics reports.
constexpr auto kAnalyticsGap = std::chrono::milliseconds(200);

int64_t UtcSeconds(std::chrono::system_clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

orvo::test::AccessUnit MetadataUnit(const SimCamera& camera, int64_t time) {
  // The event text goes out with a terminating NUL byte. The power block is added only in the
  // seconds that PowerReported allows, and its text never changes.
  std::vector<orvo::test::SeiBytes> blocks = {orvo::test::SeiBlock(kSeiEvents, camera.EventText(time) + '\0')};
  if (camera.PowerReported(time))
    blocks.push_back(orvo::test::SeiBlock(kSeiPower, "Solar:  13.50V,  0.20A / Battery: 12.90V, 0.30A"));
  return orvo::test::SeiMetadataNal(blocks);
}

// Paints, encodes and sends the camera's pictures at the live pace until
// `send` fails or the connection stops: every picture with the metadata
// unit in front, each key frame after its parameter sets.
void StreamLive(SimCamera& camera, const LiveOptions& options, PeerConnection& connection,
                const std::function<bool(const std::string&)>& send) {
  // A 40 ms gap gives 25 fps and a key frame every 50 pictures, i.e. every 2 s. Gaps over 1000 ms
  // still give 1 fps, and a gap below 1 ms counts as 1 ms.
  const int gap = static_cast<int>(std::max<long long>(1, options.frameGap.count()));
  orvo::test::EncoderOptions encoder;
  encoder.width = options.width;
  encoder.height = options.height;
  encoder.fps = std::max(1, 1000 / gap);
  encoder.gop = 2 * encoder.fps;
  encoder.zeroLatency = true;
  orvo::test::H264Encoder h264(encoder);
  std::string shown;
  std::vector<orvo::test::AccessUnit> units;
  auto next = std::chrono::steady_clock::now();
  while (!connection.Stopping()) {
    const auto now = std::chrono::system_clock::now();
    units.clear();
    // Encode calls PaintLive on its frame, and its skip result is not used here. When a round
    // yields no units, nothing is sent in that round.
    h264.Encode([&](AVFrame* frame, int) { camera.PaintLive(frame, now, shown); }, units);
    for (const orvo::test::AccessUnit& unit : units) {
      // Like a camera, the parameter sets come again with every key frame.
      std::string records;
      if (const orvo::test::AccessUnit sets = orvo::test::ParameterSetsOf(unit); !sets.empty())
        records = orvo::test::MediaRecord(orvo::test::kMediaRecordMarker, orvo::test::kRecordKindParameterSets, sets);
      // Uses the same `now` as the painted clock, so the event text and the picture agree to the
      // second.
      orvo::test::AccessUnit picture = MetadataUnit(camera, UtcSeconds(now));
      picture.insert(picture.end(), unit.begin(), unit.end());
      records += orvo::test::MediaRecord(orvo::test::kMediaRecordMarker, orvo::test::kRecordKindPicture, picture);
      // Parameter sets and the picture go out in one send, so no key frame arrives without its
      // sets.
      if (!send(records)) return;
    }
    // The pace of a live camera, not synchronisation; a viewer that fell
    // behind is not caught up with a burst.
    next += options.frameGap;
    const auto steady = std::chrono::steady_clock::now();
    // More than a second behind, the schedule restarts from now rather than sending the backlog at
    // once.
    if (next < steady - std::chrono::seconds(1)) next = steady;
    std::this_thread::sleep_until(next);
  }
}

void ReplyThenWait(orvo::test::FakeRelayServer& relay, const RelayMessageSeen& request, PeerConnection& connection,
                   const std::string& payload) {
  RelayFrame reply = RelayFrame::Json(payload);
  reply.command = request.command;
  // After the reply, the connection stays open until the client closes it; if the reply can't be
  // sent, this returns at once.
  if (connection.Send(reply.Encode())) relay.ReadUntilClientCloses(connection);
}

}  // namespace

void ServeControlOnHttp(SimCamera& camera, orvo::test::FakeHttpCamera& server) {
  server.Serve(orvo::test::kPtzCgiPath, [&camera, &server](const HttpExchange& request, PeerConnection& connection) {
    const std::size_t query = request.target.find('?');
    // A target without '?' gives an empty query, which changes nothing; the same command reply
    // goes back either way.
    camera.TakeCgiQuery(query == std::string::npos ? std::string() : request.target.substr(query + 1), "HTTP");
    server.SendAnswer(orvo::test::HttpAnswer::Ok(orvo::test::kPtzCommandReply), connection);
  });
  server.Answer(std::string(orvo::test::kPtzCgiPath) + "?method=inform&camera=1",
                orvo::test::HttpAnswer::Ok(orvo::test::AuxNamesReply(AuxOutputNames())));
}

void ServeLiveOnHttp(SimCamera& camera, orvo::test::FakeHttpCamera& server, const LiveOptions& options) {
  server.Serve(orvo::test::kH264StreamPath, [&camera, options](const HttpExchange&, PeerConnection& connection) {
    // HTTP/1.0 with no length, so the body runs until the connection closes.
    if (!connection.Send("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n")) return;
    StreamLive(camera, options, connection, [&](const std::string& records) { return connection.Send(records); });
  });
  server.Serve(orvo::test::kIvaEventPath, [&camera](const HttpExchange&, PeerConnection& connection) {
    if (!connection.Send("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n")) return;
    const auto start = std::chrono::steady_clock::now();
    // Reports are timed from fixed points 200 ms apart, so the time spent sending doesn't add
    // drift. `ms` comes from the steady clock, which AnalyticsXml accepts.
    for (auto next = start; !connection.Stopping(); next += kAnalyticsGap) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next.time_since_epoch()).count();
      if (!connection.Send(orvo::test::IvaRecord(camera.AnalyticsXml(ms)))) return;
      std::this_thread::sleep_until(next + kAnalyticsGap);
    }
  });
  server.Serve(orvo::test::kStorageStatusTarget, [&camera, &server](const HttpExchange&, PeerConnection& connection) {
    // The code is worked out at each request, following the camera's schedule.
    const uint32_t code = camera.StorageCode(UtcSeconds(std::chrono::system_clock::now()));
    server.SendAnswer(orvo::test::HttpAnswer::Ok(orvo::test::StorageStatusAnswer(code)), connection);
  });
  server.Answer(orvo::test::kIvaConfigTarget, orvo::test::HttpAnswer::Ok(orvo::test::IvaConfigText("ckbx", "ckbx")));
}

void ServeOnRelay(const std::vector<SimCamera*>& cameras, orvo::test::FakeRelayServer& relay,
                  const LiveOptions& options) {
  // With no relay cameras, no handler is registered at all.
  if (cameras.empty()) return;
  // The request's camera and its JSON body (null when it has none).
  const auto cameraOf = [cameras](const RelayMessageSeen& request, Json::Value& body) {
    if (!Json::Reader().parse(request.body, body) || !body.isObject()) body = Json::Value();
    const std::string mac = NormalisedMac(body.isObject() ? body.get("CAMID", "").asString() : std::string());
    for (SimCamera* camera : cameras)
      if (camera->mac() == mac) return camera;
    return cameras.front();
  };
  relay.Serve([&relay, cameraOf, options](const RelayMessageSeen& request, PeerConnection& connection) {
    Json::Value body;
    SimCamera* camera = cameraOf(request, body);
    RelayFrame reply = RelayFrame::Json("");
    reply.command = request.command;
    // This catch-all handler streams only for the live start; any other command without a route
    // gets a fail result with code 400.
    if (request.command != orvo::test::kRelayStartLive) {
      reply.body = "{\"RESULT\":\"fail\",\"RESULT_CODE\":400}";
      connection.Send(reply.Encode());
      return;
    }
    // An empty JSON reply acknowledges the start, and then each batch of records rides in a frame
    // tagged with the live start command.
    if (!connection.Send(reply.Encode())) return;
    StreamLive(*camera, options, connection, [&](const std::string& records) {
      RelayFrame frame = RelayFrame::Json(records);
      frame.command = orvo::test::kRelayStartLive;
      return connection.Send(frame.Encode());
    });
  });
  relay.Route(orvo::test::kRelayPtz, [&relay, cameraOf](const RelayMessageSeen& request, PeerConnection& connection) {
    Json::Value body;
    SimCamera* camera = cameraOf(request, body);
    if (body.isObject()) {
      // MOVETIME defaults to 50, like the CGI's movetime.
      camera->TakeRelayWord(body.get("CMD", "").asString(), body.get("MOVETIME", 50).asInt());
    } else {
      // A server without JSON passes the camera's command URL as it stands.
      const std::size_t query = request.body.find('?');
      camera->TakeCgiQuery(query == std::string::npos ? std::string() : request.body.substr(query + 1),
                           "the relay server");
    }
    ReplyThenWait(relay, request, connection, "");
  });
  relay.Route(
      orvo::test::kRelayCameraCgi, [&relay, cameraOf](const RelayMessageSeen& request, PeerConnection& connection) {
        Json::Value body;
        SimCamera* camera = cameraOf(request, body);
        const std::string url = body.isObject() ? body.get("URL", "").asString() : std::string();
        // A request for the output names leaves the camera unchanged.
        if (url.find("method=inform") != std::string::npos)
          return ReplyThenWait(relay, request, connection, orvo::test::AuxNamesReply(AuxOutputNames()));
        const std::size_t query = url.find('?');
        camera->TakeCgiQuery(query == std::string::npos ? std::string() : url.substr(query + 1), "the relay server");
        ReplyThenWait(relay, request, connection, orvo::test::kPtzCommandReply);
      });
  relay.Route(
      orvo::test::kRelayStorageStatus, [&relay, cameraOf](const RelayMessageSeen& request, PeerConnection& connection) {
        Json::Value body;
        // body is filled by cameraOf and used only to choose the camera.
        const uint32_t code = cameraOf(request, body)->StorageCode(UtcSeconds(std::chrono::system_clock::now()));
        ReplyThenWait(relay, request, connection, orvo::test::StorageStatusAnswer(code));
      });
}

}  // namespace sim
