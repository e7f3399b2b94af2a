/*
 * Implements the simulated camera: control commands from either route change a target view, and
 * the visible view glides toward that target each time it is read. TakeCgiQuery and TakeRelayWord
 * both lock mutex_, bring the view up to the present with ViewAtLocked, let ApplyLocked change the
 * target, and then log outside the lock. PaintLive reads the view and the status line under the
 * lock and paints outside it, skipping pictures whose view, clock and status are unchanged. The
 * event, power, storage and analytics texts depend only on the time passed in and the camera's
 * number, so each camera runs the same schedule at its own phase.
 */
#include "tools/orvo-sim/sim_camera.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "peers/iva_event_stream.h"

namespace sim {

namespace {

// How fast the view glides: scene widths (or heights) a second, and the
// zoom's factor a second.
constexpr double kPanSpeed = 0.4;
// This speed applies to the logarithm of the zoom, so the zoom is multiplied or divided by at most
// 2 per second: going from 1x to 4x takes two seconds.
constexpr double kZoomSpeed = 2.0;
// How long a command's line stays in the picture.
constexpr auto kStatusShown = std::chrono::seconds(5);

// Moves `from` toward `to` by at most `step` and never passes it: from 0.3 toward 0.8 with step
// 0.1 gives 0.4, and with step 0.9 gives 0.8.
double Toward(double from, double to, double step) {
  return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

// A stored position for preset `n` nobody set: spread along the street.
ViewPoint DefaultPreset(int n) {
  // Pan cycles over eight places from 0.15 to 0.85, while tilt and zoom cycle over three: preset 1
  // is pan 0.15, tilt 0.4, zoom 1.0, and preset 2 is 0.25, 0.5, 1.5. Callers pass only n of 1 or
  // more.
  return {0.15 + 0.7 * ((n - 1) % 8) / 7.0, 0.5 + 0.1 * ((n - 1) % 3 - 1), 1.0 + 0.5 * ((n - 1) % 3)};
}

// The view in a few letters, for the picture.
std::string Brief(const ViewPoint& view) {
  char text[48];
  // Pan 0..1 reads -90..+90 and tilt 0..1 reads +30..-30, so a centred view shows PAN+0 TILT+0,
  // and the top of the scene reads as positive tilt.
  std::snprintf(text, sizeof text, "PAN%+d TILT%+d X%.1f", static_cast<int>(std::lround((view.pan - 0.5) * 180)),
                static_cast<int>(std::lround((0.5 - view.tilt) * 60)), view.zoom);
  return text;
}

std::string Describe(const ViewPoint& view) {
  char text[64];
  std::snprintf(text, sizeof text, "PAN %+d TILT %+d ZOOM %.1fX", static_cast<int>(std::lround((view.pan - 0.5) * 180)),
                static_cast<int>(std::lround((0.5 - view.tilt) * 60)), view.zoom);
  return text;
}

// Keeps `view` inside the scene and the zoom's range; says where it is.
std::string KeepInScene(ViewPoint& view) {
  // Called on target_ after every move, zoom and preset goto, so the view never glides outside the
  // scene.
  view.pan = std::clamp(view.pan, 0.0, 1.0);
  view.tilt = std::clamp(view.tilt, 0.0, 1.0);
  view.zoom = std::clamp(view.zoom, kMinZoom, kMaxZoom);
  return "to " + Describe(view);
}

std::map<std::string, std::string> QueryPairs(const std::string& query) {
  std::map<std::string, std::string> pairs;
  std::size_t at = 0;
  // The `<=` lets an empty query or a trailing '&' yield one empty piece, which has no '=' and is
  // dropped. A repeated key keeps its last value, and nothing is percent decoded.
  while (at <= query.size()) {
    const std::size_t end = std::min(query.find('&', at), query.size());
    const std::string pair = query.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    if (eq != std::string::npos) pairs[pair.substr(0, eq)] = pair.substr(eq + 1);
    at = end + 1;
  }
  return pairs;
}

std::string Upper(std::string text) {
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string NormalisedMac(std::string mac) {
  // For example "02:00:00:00:00:0a" becomes "02000000000A", so addresses written with or without
  // colons, in either case, compare equal.
  mac.erase(std::remove(mac.begin(), mac.end(), ':'), mac.end());
  return Upper(std::move(mac));
}

const std::vector<std::string>& AuxOutputNames() {
  static const std::vector<std::string> names = {"Light", "Wiper", "Heater"};
  return names;
}

SimCamera::SimCamera(int number, std::string name, std::string mac, int width, int height, bool changingStatus)
    : number_(number),
      name_(std::move(name)),
      mac_(NormalisedMac(std::move(mac))),
      changing_(changingStatus),
      colour_(CameraColour(number)),
      scene_(width, height, colour_, static_cast<unsigned>(number)),
      outputs_(AuxOutputNames().size(), false) {
  // Each camera starts somewhere else along the street.
  view_.pan = target_.pan = 0.25 + 0.5 * ((number * 37) % 100) / 100.0;
  // view_ and target_ start out equal, so nothing glides until a command arrives. For example,
  // camera 1 starts at pan 0.435 and camera 2 at 0.62.
  viewTime_ = Steady::now();
}

ViewPoint SimCamera::ViewAtLocked(Steady::time_point now) {
  // Each call uses up the time since the previous call, so every read of the view must come
  // through here for the glide speed to hold. For example, pan 0.2 heading for 0.6 arrives after
  // one second.
  const double seconds = std::chrono::duration<double>(now - viewTime_).count();
  viewTime_ = now;
  view_.pan = Toward(view_.pan, target_.pan, kPanSpeed * seconds);
  view_.tilt = Toward(view_.tilt, target_.tilt, kPanSpeed * seconds);
  view_.zoom = std::exp(Toward(std::log(view_.zoom), std::log(target_.zoom), std::log(kZoomSpeed) * seconds));
  return view_;
}

std::string SimCamera::ApplyLocked(const std::string& action, const std::string& value, int moveTime) {
  // What the picture says: the command and the view it heads for (the
  // outputs show on their own line).
  lastShown_ = Upper(action.substr(0, action.find('_')) + " " + value);
  // A move of the default time (50) shifts the view by half its width.
  const double step = 0.25 * std::clamp(moveTime, 1, 100) / 50.0 / target_.zoom;
  // Up lowers tilt and down raises it. Only target_ changes here; view_ follows it in
  // ViewAtLocked.
  if (action == "move") {
    if (value == "left")
      target_.pan -= step;
    else if (value == "right")
      target_.pan += step;
    else if (value == "up")
      target_.tilt -= step;
    else if (value == "down")
      target_.tilt += step;
    else
      return "nothing (unknown direction)";
    const std::string did = "moves " + value + " " + KeepInScene(target_);
    lastShown_ += " " + Brief(target_);
    return did;
  }
  if (action == "zoom") {
    // A movetime of 50 zooms by 1.5, 100 zooms by 2.25, and 1 zooms by under 1%.
    const double factor = std::pow(1.5, std::clamp(moveTime, 1, 100) / 50.0);
    if (value == "in")
      target_.zoom *= factor;
    else if (value == "out")
      target_.zoom /= factor;
    else
      return "nothing (unknown zoom)";
    const std::string did = "zooms " + value + " " + KeepInScene(target_);
    lastShown_ += " " + Brief(target_);
    return did;
  }
  if (action == "focus" || action == "iris") {
    // Focus and iris share one counter: "near" and "open" add one, and any other value subtracts
    // one, with no limit.
    focus_ += value == "near" || value == "open" ? 1 : -1;
    return action + " " + value + ", now " + std::to_string(focus_);
  }
  if (action == "preset_set" || action == "preset_goto") {
    // atoi gives 0 for a non-number, which n < 1 catches; "02" and "2" name the same preset.
    const int n = std::atoi(value.c_str());
    if (n < 1) return "nothing (no preset number)";
    if (action == "preset_set") {
      // Stores the target rather than the current view, so a preset set while the view is still
      // gliding records where the view was heading.
      presets_[n] = target_;
      return "stores preset " + value + " at " + Describe(target_);
    }
    auto stored = presets_.find(n);
    target_ = stored != presets_.end() ? stored->second : DefaultPreset(n);
    const std::string did = "goes to preset " + value + " " + KeepInScene(target_);
    lastShown_ += " " + Brief(target_);
    return did;
  }
  if (action == "aux") {
    const int n = std::atoi(value.c_str());
    // Outputs are numbered from 1, and each accepted call flips its output.
    if (n < 1 || n > static_cast<int>(outputs_.size())) return "nothing (no output " + value + ")";
    outputs_[n - 1] = !outputs_[n - 1];
    lastShown_ = Upper(AuxOutputNames()[n - 1]) + (outputs_[n - 1] ? " ON" : " OFF");
    return "switches " + AuxOutputNames()[n - 1] + (outputs_[n - 1] ? " on" : " off");
  }
  return "nothing (unknown command)";
}

void SimCamera::Log(const std::string& command, const std::string& route, const std::string& did) {
  std::fprintf(stderr, "orvo-sim: camera %d (%s) took \"%s\" over %s: %s\n", number_, name_.c_str(), command.c_str(),
               route.c_str(), did.c_str());
}

void SimCamera::TakeCgiQuery(const std::string& query, const std::string& route) {
  const auto pairs = QueryPairs(query);
  const auto get = [&](const char* key) {
    auto found = pairs.find(key);
    return found != pairs.end() ? found->second : std::string();
  };
  // Without movetime the default of 50 applies; a non-numeric value gives 0, which ApplyLocked
  // raises to 1.
  const int moveTime = pairs.count("movetime") ? std::atoi(get("movetime").c_str()) : 50;
  std::string did = "nothing (not a command)";
  {
    orvo::platform::MutexLock lock(mutex_);
    const Steady::time_point now = Steady::now();
    // Settles the glide under the old target before the command changes it; otherwise the time
    // since the last read would be spent on the new target all at once, as a jump.
    ViewAtLocked(now);
    // Every action key present is applied in this order, and only the last one is logged, so
    // "move=left&zoom=in" does both but logs the zoom.
    for (const char* action : {"move", "zoom", "focus", "iris", "aux"})
      if (pairs.count(action)) did = ApplyLocked(action, get(action), moveTime);
    // "presetn=2&preset=goto" becomes preset_goto "2"; a missing or different preset word yields
    // an action that ApplyLocked rejects.
    if (pairs.count("presetn")) did = ApplyLocked("preset_" + get("preset"), get("presetn"), moveTime);
    // This is set even when nothing was done, which restarts the five seconds that lastShown_
    // stays in the picture.
    commandTime_ = now;
  }
  Log(query, route, did);
}

void SimCamera::TakeRelayWord(const std::string& word, int moveTime) {
  static const std::map<std::string, std::pair<const char*, const char*>> kWords = {{"Up", {"move", "up"}},
                                                                                    {"Down", {"move", "down"}},
                                                                                    {"Left", {"move", "left"}},
                                                                                    {"Right", {"move", "right"}},
                                                                                    {"Zoom_In", {"zoom", "in"}},
                                                                                    {"Zoom_Out", {"zoom", "out"}},
                                                                                    {"Focus_Near", {"focus", "near"}},
                                                                                    {"Focus_Far", {"focus", "far"}}};
  std::string did = "nothing (unknown command)";
  {
    orvo::platform::MutexLock lock(mutex_);
    const Steady::time_point now = Steady::now();
    ViewAtLocked(now);
    // Relay words map onto the same actions as the CGI. "Preset_Set3" and "Preset_Go2" carry the
    // preset number after the prefix, and any other word leaves "nothing (unknown command)".
    if (auto known = kWords.find(word); known != kWords.end()) {
      did = ApplyLocked(known->second.first, known->second.second, moveTime);
    } else {
      for (const auto& [prefix, action] :
           {std::pair{"Preset_Set", "preset_set"}, std::pair{"Preset_Go", "preset_goto"}})
        if (word.rfind(prefix, 0) == 0) did = ApplyLocked(action, word.substr(std::string(prefix).size()), moveTime);
    }
    commandTime_ = now;
  }
  Log(word + " " + std::to_string(moveTime), "the relay server", did);
}

std::string SimCamera::StatusLineLocked(Steady::time_point now) const {
  // After the five seconds, the outputs that are on are shown, for example "LIGHT ON  HEATER ON",
  // or an empty line when none are on.
  if (!lastShown_.empty() && now - commandTime_ < kStatusShown) return lastShown_;
  std::string on;
  for (std::size_t i = 0; i < outputs_.size(); ++i)
    if (outputs_[i]) on += (on.empty() ? "" : "  ") + Upper(AuxOutputNames()[i]) + " ON";
  return on;
}

bool SimCamera::PaintLive(AVFrame* frame, std::chrono::system_clock::time_point now, std::string& shown) {
  ViewPoint view;
  std::string status;
  {
    orvo::platform::MutexLock lock(mutex_);
    const Steady::time_point steady = Steady::now();
    // Only the reads happen under the lock; painting runs outside it, so commands don't wait for a
    // frame.
    view = ViewAtLocked(steady);
    status = StatusLineLocked(steady);
  }
  // The time of day (the date would not fit the picture at this size).
  const std::string clock =
      DateTimeText(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count()).substr(11);
  char key[160];
  // The key holds the view to four decimals and the clock to the second, so a still camera
  // repaints once a second and a gliding camera repaints every frame.
  std::snprintf(key, sizeof key, "%.4f %.4f %.4f %s ", view.pan, view.tilt, view.zoom, clock.c_str());
  const std::string picture = key + status;
  if (picture == shown) return false;
  shown = picture;

  scene_.PaintView(frame, view);
  // Bottom left, out of the way of the player's own texts (top left,
  // top right, bottom right): the camera's number large in its colour, its
  // name and clock beside it, and the status line above.
  const int s = LabelScaleFor(frame->height), big = 2 * s, margin = s;
  const Yuv ink{235, 128, 128}, dark{32, 128, 128};
  char number[8];
  std::snprintf(number, sizeof number, "%02d", number_);
  // Lines are placed from the bottom up: the number a margin above the bottom, the clock level
  // with the number's foot, the name above the clock, and the status line above the number.
  const int numberTop = frame->height - margin - TextHeight(big) - 2 * big;
  const int numberWidth =
      DrawLabel(frame, margin, numberTop, number, big, ink, ToYuv(colour_[0] / 2, colour_[1] / 2, colour_[2] / 2));
  const int textLeft = margin + numberWidth + s;
  const int clockTop = frame->height - margin - TextHeight(s) - 2 * s;
  DrawLabel(frame, textLeft, clockTop, clock, s, ink, dark);
  DrawLabel(frame, textLeft, clockTop - TextHeight(s) - 3 * s, name_, s, ink, dark);
  if (!status.empty()) {
    const int small = TextScaleFor(frame->height);
    DrawLabel(frame, margin, numberTop - TextHeight(small) - 3 * small, status, small, ink, {60, 160, 100});
  }
  return true;
}

std::string SimCamera::EventText(int64_t time) const {
  if (!changing_) return "IO0:0 M0:1";
  const int64_t t = time + number_ * 7;
  // Each camera is shifted 7 s per number: IO0 is on for 5 of every 30 seconds, and M0 for 8 of
  // every 20.
  return std::string("IO0:") + (t % 30 < 5 ? "1" : "0") + " M0:" + (t % 20 < 8 ? "1" : "0");
}

// Reported for 25 of every 40 seconds, shifted 5 s per camera number; always reported when the
// status holds still.
bool SimCamera::PowerReported(int64_t time) const { return !changing_ || (time + number_ * 5) % 40 < 25; }

uint32_t SimCamera::StorageCode(int64_t time) const {
  if (!changing_) return 1;
  // Fine most of the time; now and then no card, or a full one.
  static const uint32_t kCodes[] = {0, 0, 1, 0, 3};
  // Each code holds for 15 s, so the five codes cycle every 75 s, shifted 11 s per camera number;
  // code 0 fills three of the five slots.
  return kCodes[((time + number_ * 11) / 15) % 5];
}

std::string SimCamera::AnalyticsXml(int64_t ms) const {
  // Left to right through the middle in 8 s, each camera at its own phase.
  const int64_t period = 8000;
  // t is the 0..1 phase of an 8000 ms pass, shifted 1.3 s per camera number.
  const double t = static_cast<double>((ms + number_ * 1300) % period) / period;
  // left runs from 5% to 80% of the width, and top sways 5% around 35% in one sine wave per pass.
  const int left = static_cast<int>(65535 * (0.05 + 0.75 * t));
  const int top = static_cast<int>(65535 * (0.35 + 0.05 * std::sin(t * 6.283)));
  char distance[16];
  // 6.0 at either end of the pass and 3.0 at its middle (t = 0.5).
  std::snprintf(distance, sizeof distance, "%.1f", 3.0 + 6.0 * std::fabs(t - 0.5));
  // Counts completed passes: the in count is that number modulo 1000, and the out count is a third
  // of it.
  const int64_t crossings = (ms + number_ * 1300) / period;
  return orvo::test::IvaObjectXml(1, left, top, 65535 / 9, 65535 / 4, distance) + "<Count><in>" +
         std::to_string(crossings % 1000) + "</in><out>" + std::to_string(crossings / 3 % 1000) + "</out></Count>";
}

}  // namespace sim
