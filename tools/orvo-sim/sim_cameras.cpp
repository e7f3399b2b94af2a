#include "tools/orvo-sim/sim_cameras.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "peers/h264_record_stream.h"
#include "peers/iva_event_stream.h"
#include "peers/mjpeg_stream.h"
#include "peers/test_jpeg.h"
#include "tools/orvo-sim/sim_camera_serving.h"
#include "tools/orvo-sim/sim_picture.h"

using namespace orvo::test;

namespace {

// Colours the simulated cameras cycle through, one per picture.
constexpr uint8_t kColours[][3] = {{200, 40, 40}, {40, 160, 60}, {40, 70, 200}, {200, 180, 40}};

std::string MacOf(int n) {
  char mac[18];
  std::snprintf(mac, sizeof mac, "02:00:00:00:%02X:%02X", (n >> 8) & 0xFF, n & 0xFF);
  return mac;
}

Json::Value CameraEntry(const std::string& name, int number, const SimOptions& options) {
  Json::Value camera;
  camera["Name"] = name;
  camera["URL"] = "127.0.0.1";
  camera["Port"] = "0";
  camera["RtspPort"] = "0";
  camera["ID"] = options.user;
  camera["Password"] = options.password;
  camera["DeviceType"] = "IPCAM";
  camera["DefaultResolution"] = "primary";
  camera["StreamingServerIP"] = "0";
  camera["StreamingServerPort"] = "0";
  for (const char* flag : {"AudioSupport", "IOSupport", "PlaybackSupport"}) camera[flag] = "no";
  // Every simulated camera can be steered: its control CGI records the
  // commands.
  for (const char* flag : {"PanTiltSupport", "ZoomSupport", "FocusSupport", "AuxSupport"}) camera[flag] = "true";
  camera["PresetNo"] = "10";
  camera["MacAddress"] = MacOf(number);
  camera["UseStreamingServer"] = "no";
  return camera;
}

std::vector<AccessUnit> H264Units(const SimOptions& options) {
  EncoderOptions encoder;
  encoder.width = options.width;
  encoder.height = options.height;
  encoder.frames = 100;
  encoder.gop = 25;
  return EncodeH264(encoder, [](AVFrame* frame, int index) {
    // A bright bar moving over a grey picture.
    for (int y = 0; y < frame->height; ++y)
      for (int x = 0; x < frame->width; ++x)
        frame->data[0][y * frame->linesize[0] + x] = (x / 16 + index) % 25 == 0 ? 235 : 110;
    for (int p = 1; p < 3; ++p)
      for (int y = 0; y < frame->height / 2; ++y)
        std::fill_n(frame->data[p] + y * frame->linesize[p], frame->width / 2, 128);
  });
}

// Recorded stretches of today and the two days before: 08:00-08:10 and
// 12:00-12:05 (marked as events) each day and the last quarter of an hour,
// none reaching past now.
std::vector<RecordedStretch> RecordedStretches(int32_t now) {
  const int32_t today = SyntheticRecording::DayStartOf(now);
  std::vector<RecordedStretch> stretches;
  const auto add = [&](int32_t start, int32_t end, bool marked) {
    end = std::min(end, now);
    if (start < end) stretches.push_back({start, end, marked});
  };
  for (int day = 2; day >= 0; --day) {
    const int32_t start = today - day * 86400;
    add(start + 8 * 3600, start + 8 * 3600 + 600, false);
    add(start + 12 * 3600, start + 12 * 3600 + 300, true);
  }
  add(std::max(today, now - 900), now, false);
  // The last quarter of an hour may overlap the stretches of the day.
  return stretches;
}

// A new empty file for the RTSP server's stream; empty when none can be made.
std::string NewStreamFile() {
  char name[] = "/tmp/orvo-sim-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  return name;
}

// The camera data of an H.264 camera beside its live stream: its privacy
// zones.
void ServePrivacyZones(FakeHttpCamera& camera) {
  camera.Answer(kPrivacyMaskTarget, HttpAnswer::Ok("pm_m0_xpos_t=10\npm_m0_ypos_t=10\npm_m0_width_t=60\n"
                                                   "pm_m0_height_t=40\n"));
}

// Draws the recorded time over a recorded picture.
void StampRecordedTime(AVFrame* frame, int32_t time, int) {
  const int s = sim::TextScaleFor(frame->height);
  sim::DrawLabel(frame, 2 * s, frame->height - 2 * s - sim::TextHeight(s) - 2 * s, "REC " + sim::DateTimeText(time), s,
                 {235, 128, 128}, {32, 128, 128});
}

// A recorded object crossing the middle of the picture, left to right in
// 8 s (coordinates in 1/65535 of the picture).
RecordedAnalytics RecordedCrossing(int32_t time, int index) {
  RecordedAnalytics analytics;
  const int step = static_cast<int>((time % 8) * 5 + index);  // five frames a second
  analytics.left = static_cast<uint16_t>(3000 + step * 1200);
  analytics.top = 23000;
  analytics.width = 7000;
  analytics.height = 16000;
  analytics.in = static_cast<uint32_t>(time / 8 % 1000);
  return analytics;
}

}  // namespace

SimCameras::SimCameras(const SimOptions& options) : options_(options) {
  int number = 0;
  const int32_t now = options.now != 0 ? options.now : static_cast<int32_t>(std::time(nullptr));
  RecordingOptions recording;
  recording.stretches = RecordedStretches(now);
  recording.width = options.width;
  recording.height = options.height;
  recording.video = false;
  jpegRecording_ = std::make_unique<SyntheticRecording>(recording);
  recording.video = true;
  recording.stamp = StampRecordedTime;
  recording.analytics = RecordedCrossing;
  videoRecording_ = std::make_unique<SyntheticRecording>(recording);
  // A JPEG recorder of the first protocol (found after the 404 of the
  // second), a JPEG recorder of the second, and a video recorder.
  RecorderOptions firstProtocolJpeg;
  firstProtocolJpeg.clock = options.now;
  firstProtocolJpeg.secondProtocol = false;
  firstProtocolJpeg.recordCfg = "r_mode_r=normal&r_vs_r=jpeg0&r_fr_s=5\n";
  RecorderOptions secondProtocolJpeg = firstProtocolJpeg;
  secondProtocolJpeg.secondProtocol = true;
  secondProtocolJpeg.kind = 1;
  RecorderOptions video;
  video.clock = options.now;
  const sim::LiveOptions live{options.width, options.height, options.frameGap};
  std::vector<MjpegPart> parts;
  for (const auto& c : kColours)
    parts.push_back(
        {MakeTestJpeg(options.width, options.height, c[0], c[1], c[2], CameraEventComment("IO1:1 M0:1 TL0:C21.500"))});
  for (int i = 0; i < options.mjpegCameras; ++i) {
    auto camera = std::make_unique<FakeHttpCamera>();
    camera->Serve(kMjpegPathAxis, MjpegStreamHandler(parts, {.ending = MjpegStreamOptions::Ending::Repeat,
                                                             .repeatGap = options.frameGap * 4}));
    if (!options.password.empty()) camera->RequireAuth(kMjpegPathAxis, "Digest", options.user, options.password);
    Json::Value entry = CameraEntry("Sim MJPEG " + std::to_string(i + 1), ++number, options);
    entry["Port"] = std::to_string(camera->port());
    entry["PlaybackSupport"] = "true";
    AddRecorder(*jpegRecording_, firstProtocolJpeg, camera.get());
    sim::ServeControlOnHttp(AddCamera(entry), *camera);
    http_.push_back(std::move(camera));
  }
  for (int i = 0; i < options.h264Cameras; ++i) {
    auto camera = std::make_unique<FakeHttpCamera>();
    if (!options.password.empty()) camera->RequireAuth(kH264StreamPath, "Digest", options.user, options.password);
    ServePrivacyZones(*camera);
    Json::Value entry = CameraEntry("Sim H.264 " + std::to_string(i + 1), ++number, options);
    entry["Port"] = std::to_string(camera->port());
    // The view wants an RTSP port beside the HTTP one (a "0" reads as
    // none); it is asked only when the HTTP stream is missing.
    entry["RtspPort"] = "554";
    entry["PlaybackSupport"] = "true";
    AddRecorder(*videoRecording_, video, camera.get());
    sim::SimCamera& simulated = AddCamera(entry);
    sim::ServeControlOnHttp(simulated, *camera);
    sim::ServeLiveOnHttp(simulated, *camera, live);
    http_.push_back(std::move(camera));
  }
  if (options.relayCameras > 0) {
    relay_ = std::make_unique<FakeRelayServer>();
    // The recorders' commands go to the recorder of the camera they name.
    for (WORD command : {0x40, 0x41, 0x42, 0x43, 0x71, 0x72}) {
      relay_->Route(command, [this](const RelayMessageSeen& request, PeerConnection& connection) {
        Json::Value body;
        const bool parsed = Json::Reader().parse(request.body, body) && body.isObject();
        // The device manager passes MACs on without colons, the
        // simulator's own camera list with them: both name one recorder.
        auto recorder = relayRecorders_.find(sim::NormalisedMac(parsed ? body.get("CAMID", "").asString() : std::string()));
        // Requests without a camera id (the steps, whose body is a URL)
        // go to the first relay recorder.
        if (recorder == relayRecorders_.end()) recorder = relayRecorders_.begin();
        if (recorder != relayRecorders_.end()) recorder->second->ServeRelayRequest(*relay_, request, connection);
      });
    }
  }
  std::vector<sim::SimCamera*> relayed;
  for (int i = 0; i < options.relayCameras; ++i) {
    Json::Value entry = CameraEntry("Sim relay " + std::to_string(i + 1), ++number, options);
    entry["StreamingServerIP"] = "127.0.0.1";
    entry["StreamingServerPort"] = std::to_string(relay_->port());
    entry["UseStreamingServer"] = "yes";
    entry["PlaybackSupport"] = "true";
    // Video and JPEG recorders in turn.
    AddRecorder(i % 2 == 0 ? *videoRecording_ : *jpegRecording_, i % 2 == 0 ? video : secondProtocolJpeg, nullptr,
                entry["MacAddress"].asString());
    relayed.push_back(&AddCamera(entry));
  }
  if (relay_) sim::ServeOnRelay(relayed, *relay_, live);
  if (options.rtspCameras > 0) {
    rtspFile_ = NewStreamFile();
    if (rtspFile_.empty()) throw std::runtime_error("no file for the RTSP stream");
    WriteAnnexBFile(rtspFile_, H264Units(options));
    rtsp_ = std::make_unique<RtspTestServer>(rtspFile_, options.user, options.password);
  }
  for (int i = 0; i < options.rtspCameras; ++i) {
    // Serves no stream over HTTP: the stream request answers 404.
    auto camera = std::make_unique<FakeHttpCamera>();
    Json::Value entry = CameraEntry("Sim RTSP " + std::to_string(i + 1), ++number, options);
    entry["Port"] = std::to_string(camera->port());
    entry["RtspPort"] = std::to_string(rtsp_->port());
    sim::ServeControlOnHttp(AddCamera(entry), *camera);
    http_.push_back(std::move(camera));
  }
}

SimCameras::~SimCameras() {
  // The servers stop (and with them every handler) before the recorders go.
  http_.clear();
  relay_.reset();
  rtsp_.reset();
  if (!rtspFile_.empty()) std::remove(rtspFile_.c_str());
}

sim::SimCamera& SimCameras::AddCamera(Json::Value camera) {
  sims_.push_back(std::make_unique<sim::SimCamera>(static_cast<int>(sims_.size()) + 1, camera["Name"].asString(),
                                                   camera["MacAddress"].asString(), options_.width, options_.height,
                                                   options_.changingStatus));
  cameras_.append(std::move(camera));
  return *sims_.back();
}

void SimCameras::AddRecorder(const SyntheticRecording& recording, RecorderOptions options, FakeHttpCamera* camera,
                             const std::string& relayCamera) {
  recorders_.push_back(std::make_unique<FakeRecorder>(recording, std::move(options)));
  if (camera) recorders_.back()->ServeOn(*camera);
  if (!relayCamera.empty()) relayRecorders_[sim::NormalisedMac(relayCamera)] = recorders_.back().get();
}

Json::Value SimCameras::CommandLine() const {
  Json::Value root;
  root["Language"] = "kr";
  root["Cameras"] = cameras_;
  return root;
}
