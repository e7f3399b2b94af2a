// Simulated cameras on loopback, made from the protocol fakes: Motion-JPEG
// and H.264 over HTTP, H.264 through one relay server, and H.264 over RTSP
// (cameras whose HTTP stream answers 404, so the player falls back to one
// RTSP server they share). The Motion-JPEG, H.264 and relay cameras keep
// recordings of today and the two days before (recorder fakes). The H.264
// and relay cameras paint their live pictures as they send them (number,
// name, colour, clock, a view over a scene that camera control moves);
// every camera takes camera-control commands (sim_camera.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "peers/fake_http_camera.h"
#include "peers/fake_recorder.h"
#include "peers/fake_relay_server.h"
#include "peers/rtsp_test_server.h"
#include "tools/orvo-sim/sim_camera.h"

struct SimOptions {
  int mjpegCameras = 1;
  int h264Cameras = 1;
  int relayCameras = 1;
  int rtspCameras = 1;
  std::string user = "admin";
  std::string password;  // empty: the cameras ask for no credentials
  int width = 640;
  int height = 360;
  // Between two pictures of a live stream (25 a second).
  std::chrono::milliseconds frameGap{40};
  // The recorders' clock (UTC seconds), which places their recordings;
  // 0: the real time.
  int32_t now = 0;
  // Events, power and storage status come and go on a schedule (the
  // demo); else they hold still: motion on, power reported, no card.
  bool changingStatus = false;
};

class SimCameras {
 public:
  explicit SimCameras(const SimOptions& options);
  ~SimCameras();
  SimCameras(const SimCameras&) = delete;
  SimCameras& operator=(const SimCameras&) = delete;

  // The player's command line (a JSON object with "Cameras") that names
  // every simulated camera.
  Json::Value CommandLine() const;

  // The fakes behind the cameras, in command-line order of the HTTP
  // cameras (Motion-JPEG, H.264, RTSP), and the relay server (null without
  // relay cameras): tests read what reached them.
  orvo::test::FakeHttpCamera& HttpCamera(std::size_t index) const { return *http_.at(index); }
  orvo::test::FakeRelayServer* Relay() const { return relay_.get(); }

 private:
  // The camera's entry of the command line, and the camera itself.
  sim::SimCamera& AddCamera(Json::Value camera);
  // A recorder of `recording` on the camera's HTTP server (or, with
  // `relayCamera`, behind the relay server for that camera id).
  void AddRecorder(const orvo::test::SyntheticRecording& recording, orvo::test::RecorderOptions options,
                   orvo::test::FakeHttpCamera* camera, const std::string& relayCamera = {});

  SimOptions options_;
  std::vector<std::unique_ptr<orvo::test::FakeHttpCamera>> http_;
  std::unique_ptr<orvo::test::FakeRelayServer> relay_;
  std::string rtspFile_;  // the Annex B file the RTSP server loops
  std::unique_ptr<orvo::test::RtspTestServer> rtsp_;
  Json::Value cameras_{Json::arrayValue};
  std::vector<std::unique_ptr<sim::SimCamera>> sims_;
  std::unique_ptr<orvo::test::SyntheticRecording> jpegRecording_;
  std::unique_ptr<orvo::test::SyntheticRecording> videoRecording_;
  std::vector<std::unique_ptr<orvo::test::FakeRecorder>> recorders_;
  std::map<std::string, orvo::test::FakeRecorder*> relayRecorders_;  // by camera id
};
