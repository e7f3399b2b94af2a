// One simulated camera: who it is (number, name, colour), where its view
// points, the state of its auxiliary outputs, and what its live picture
// shows. Control commands arrive over HTTP (the control CGI) or through the
// relay server; each is logged on standard error with the view it leads to.
// The view glides to where a command sends it, so a move shows as one.
//
// Threads: the commands arrive on the HTTP and relay servers' connection
// threads, and every viewer's stream thread paints (PaintLive); `mutex_`
// guards the view, the presets, the outputs and the last command. The
// identity, the scene (read only once made) and the status schedule need
// no lock. The simulator owns its cameras and deletes them after its
// servers have stopped.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/base/mutex.h"
#include "tools/orvo-sim/sim_scene.h"

struct AVFrame;

namespace sim {

// The auxiliary outputs every simulated camera names, in output order.
const std::vector<std::string>& AuxOutputNames();

// A MAC address as cameras are named by it: without colons, upper case.
std::string NormalisedMac(std::string mac);

class SimCamera {
 public:
  // `changingStatus`: events, power and storage status come and go on a
  // schedule (the demo); else they hold still (the tests).
  SimCamera(int number, std::string name, std::string mac, int width, int height, bool changingStatus);

  int number() const { return number_; }
  const std::string& name() const { return name_; }
  // NormalisedMac of the camera's address.
  const std::string& mac() const { return mac_; }

  // A query of the control CGI ("move=left&movetime=50", "zoom=in&...",
  // "presetn=2&preset=goto", "aux=1"), arrived by `route`.
  void TakeCgiQuery(const std::string& query, const std::string& route);
  // A relay command word ("Left", "Zoom_In", "Preset_Go2", ...).
  void TakeRelayWord(const std::string& word, int moveTime);

  // Paints the live picture at `now` unless it would equal `shown` (what
  // the frame already holds), which it then updates. False: not painted.
  bool PaintLive(AVFrame* frame, std::chrono::system_clock::time_point now, std::string& shown);

  // What rides in the stream at UTC second `time`: the event text, whether
  // the power report is there, and the storage status code.
  std::string EventText(int64_t time) const;
  bool PowerReported(int64_t time) const;
  uint32_t StorageCode(int64_t time) const;
  // The analytics report of the moment `ms` (milliseconds of any clock):
  // one object crossing the middle of the picture, and the line counts.
  std::string AnalyticsXml(int64_t ms) const;

 private:
  using Steady = std::chrono::steady_clock;
  // Brings the view up to `now` and returns it.
  ViewPoint ViewAtLocked(Steady::time_point now) REQUIRES(mutex_);
  // Applies one command; returns what it did, for the log, and sets
  // lastShown_.
  std::string ApplyLocked(const std::string& action, const std::string& value, int moveTime) REQUIRES(mutex_);
  void Log(const std::string& command, const std::string& route, const std::string& did);
  // The text line above the name: what the last command did (for a few
  // seconds), else the outputs that are on.
  std::string StatusLineLocked(Steady::time_point now) const REQUIRES(mutex_);

  const int number_;
  const std::string name_;
  const std::string mac_;
  const bool changing_;
  const Rgb colour_;
  Scene scene_;

  orvo::platform::Mutex mutex_;
  ViewPoint view_ GUARDED_BY(mutex_);
  ViewPoint target_ GUARDED_BY(mutex_);
  Steady::time_point viewTime_ GUARDED_BY(mutex_);
  Steady::time_point commandTime_ GUARDED_BY(mutex_);
  std::string lastShown_ GUARDED_BY(mutex_);  // the last command, as the picture shows it
  std::map<int, ViewPoint> presets_ GUARDED_BY(mutex_);
  std::vector<bool> outputs_ GUARDED_BY(mutex_);
  int focus_ GUARDED_BY(mutex_) = 0;
};

}  // namespace sim
