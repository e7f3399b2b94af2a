// A camera's recorder over HTTP and through the relay server, serving a
// SyntheticRecording: "nph-loadconfig.cgi" (record.cfg, video.cfg), the
// database CGIs "nph-2dbcmd.cgi" and "nph-dbcmd.cgi" (get_systime,
// get_month, get_day, get_images, get_a_image) under "/user" and "/admin",
// and the relay commands of the same requests. A test scripts faults per
// request. See docs/peers.md.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "peers/fake_http_camera.h"
#include "peers/fake_relay_server.h"
#include "peers/synthetic_recording.h"

namespace orvo::test {

struct RecorderOptions {
  // The second protocol ("nph-2dbcmd.cgi": 8-byte clock, 51,844-byte day
  // records); false: only the first ("nph-dbcmd.cgi": 4 and 44,288 bytes),
  // "nph-2dbcmd.cgi" answers 404.
  bool secondProtocol = true;
  // The second word of the 8-byte clock answer (2: a video recorder).
  int32_t kind = 2;
  // The recorder's clock (UTC seconds); 0: the time of the request.
  int32_t clock = 0;
  std::string recordCfg = "r_mode_r=normal&r_vs_r=h2640&r_fr_s=5\n";
  std::string videoCfg = "v_c1m1_fps_s=\nv_w_fps_s=15000\nv_c1m2_fps_s=10\n";
  // The first-protocol recorder's 404 on "nph-2dbcmd.cgi" brings a body.
  bool notFoundWithBody = true;
  // Longest block stream one request gets.
  std::size_t maxBlocks = 600;
};

enum class RecorderRequest { RecordCfg, VideoCfg, Clock, Month, Day, Images };

enum class RecorderFault {
  None,
  NotFound,       // 404 with a body (relay: refused with RESULT_CODE 404)
  NotFoundEmpty,  // 404 without a body
  Unauthorized,   // 401 even with credentials
  Stall,          // headers (relay: nothing), then silence until the client closes
  Silent,         // database requests: not even headers until the client closes (relay: as Stall)
  Flood,          // HTTP search answers: their records again and again until the client closes
  Close,          // the connection closes without an answer
  BadMarker,      // streams: the second block has another marker
  FrameTooLong,   // streams: the first frame (JPEG: block) is longer than its block may be
  Repeat,         // HTTP streams: the blocks asked for again and again until the client closes
};

class FakeRecorder {
 public:
  FakeRecorder(const SyntheticRecording& recording, RecorderOptions options);

  // Serves the recorder's paths on `camera` (which may serve live streams
  // too), or its commands on `relay` (any "CAMID"). Both stay the caller's
  // and must stop before the recorder and its recording go (declare them
  // after the recorder).
  void ServeOn(FakeHttpCamera& camera);
  void ServeOn(FakeRelayServer& relay);
  // For a relay server shared by several recorders: answers one request.
  void ServeRelayRequest(FakeRelayServer& relay, const RelayMessageSeen& request, PeerConnection& connection);

  void SetFault(RecorderRequest request, RecorderFault fault);

  const RecorderOptions& options() const { return options_; }
  int32_t Clock() const;

 private:
  RecorderFault FaultOf(RecorderRequest request) const;
  void ServeHttp(FakeHttpCamera& camera, bool secondCgi, const HttpExchange& request, PeerConnection& connection);
  // The record answer of a search request (clock, month, day), empty when
  // the request names none.
  std::string Records(const std::string& cmd, bool secondProtocol, int year, int month, int32_t day) const;
  // The blocks a picture request asks for: from a time, or from a block
  // (the block after it when its size is named too).
  std::vector<int32_t> StreamSeconds(const std::string& cmd, int32_t time, uint32_t blockNumber,
                                     uint32_t dataSize) const;
  // The bytes of the `index`th block of a stream (second `time`), with the
  // stream's fault. Blocks are made one at a time as they go out, so a
  // request's first block costs one second's pictures however long the
  // stream it starts.
  std::string StreamBlock(int32_t time, std::size_t index, RecorderFault fault) const;

  const SyntheticRecording& recording_;
  RecorderOptions options_;
  mutable std::mutex mutex_;  // guards faults_
  std::map<RecorderRequest, RecorderFault> faults_;
};

}  // namespace orvo::test
