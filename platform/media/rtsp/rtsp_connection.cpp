#include "platform/media/rtsp/rtsp_connection.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <atomic>
#include <chrono>
#include <system_error>

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/base/thread_annotations.h"
#include "platform/base/textconv.h"
#include "platform/media/ffmpeg_log.h"
#include "platform/media/h264/rtsp_access_units.h"
#include "platform/media/rtsp/internal/server_relay.h"
#include "platform/media/rtsp/internal/server_url.h"

namespace orvo::rtsp {

struct Connection::State {
  std::string url;
  Callbacks callbacks;
  std::atomic<bool> stop{false};
  // While the session is opened the thread may be inside the host name's
  // lookup, which nothing interrupts; a Stop then leaves the thread to end
  // on its own. `mutex` orders the two, so a thread that leaves the opening
  // after a Stop sees `stop` and calls nothing.
  orvo::platform::Mutex mutex;
  bool opening GUARDED_BY(mutex) = false;
};

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kAliveEvery = std::chrono::seconds(5);
// Socket waits of the session (set-up and reads) give up after this long
// even without a Stop; the callers' watchdogs are shorter.
constexpr const char* kSocketTimeoutMicroseconds = "20000000";

// What ends the library's waits: the stop flag, and while the session is
// set up, the end of its time. Read on the session's thread alone.
struct Interrupt {
  Connection::State* state;
  Clock::time_point setUpEnds = Clock::time_point::max();
  bool setUpTooLong = false;
};

int Interrupted(void* opaque) {
  auto* interrupt = static_cast<Interrupt*>(opaque);
  if (interrupt->state->stop.load()) return 1;
  if (Clock::now() < interrupt->setUpEnds) return 0;
  interrupt->setUpTooLong = true;
  return 1;
}

void Log(const std::string& url, const char* what, int error) {
  char reason[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, reason, sizeof reason);
  const std::string line = "RTSP " + UrlForLog(url) + ": " + what + " (" + reason + ")\n";
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {}, orvo::platform::NarrowToWide(line));
}

int StatusValueOf(int error) {
  if (error == AVERROR_HTTP_UNAUTHORIZED) return 401;
  if (error == AVERROR_HTTP_NOT_FOUND) return 404;
  return 0;
}

class Session {
 public:
  explicit Session(Connection::State& state)
      : state_(state),
        interrupt_{&state},
        relay_(state.stop, UrlForLog(state.url), orvo::platform::CurrentDiagnosticTag()) {}
  ~Session() {
    av_packet_free(&packet_);
    avformat_close_input(&format_);
  }

  void Run() {
    const int opened = Open();
    if (opened < 0) {
      Report(interrupt_.setUpTooLong ? "not set up in time" : "refused", opened);
      return;
    }
    Alive();
    packet_ = av_packet_alloc();
    while (!state_.stop.load()) {
      const int read = av_read_frame(format_, packet_);
      if (read < 0) {
        Report("ended", read);
        return;
      }
      if (packet_->stream_index == video_) Deliver(packet_->data, static_cast<size_t>(packet_->size));
      av_packet_unref(packet_);
      if (Clock::now() - lastAlive_ >= kAliveEvery) Alive();
    }
  }

 private:
  // The library talks to the server through the relay, which holds back
  // what it may not read; the whole set-up has kSetUpBound.
  int Open() {
    orvo::platform::RouteFfmpegLog();
    const ServerUrl server = SplitServerUrl(state_.url);
    if (!server.ok) return AVERROR(EINVAL);
    format_ = avformat_alloc_context();
    if (!format_) return AVERROR(ENOMEM);
    format_->interrupt_callback = {&Interrupted, &interrupt_};
    interrupt_.setUpEnds = Clock::now() + kSetUpBound;
    SetOpening(true);
    int opened = relay_.Connect(server.host, server.port, interrupt_.setUpEnds);
    const int relayPort = opened < 0 ? opened : relay_.Start(interrupt_.setUpEnds);
    if (relayPort < 0) {
      SetOpening(false);
      return relayPort;  // a negative errno value is FFmpeg's error code
    }
    const std::string relayed =
        "rtsp://" + server.userInfo + "127.0.0.1:" + std::to_string(relayPort) + server.rest;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rtsp_transport", "tcp", 0);
    av_dict_set(&options, "timeout", kSocketTimeoutMicroseconds, 0);
    opened = avformat_open_input(&format_, relayed.c_str(), nullptr, &options);
    SetOpening(false);
    av_dict_free(&options);
    interrupt_.setUpEnds = Clock::time_point::max();
    if (opened < 0) return opened;  // the context is freed on failure
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      const AVCodecParameters* codec = format_->streams[i]->codecpar;
      if (codec->codec_type == AVMEDIA_TYPE_VIDEO && codec->codec_id == AV_CODEC_ID_H264) {
        video_ = static_cast<int>(i);
        width_ = codec->width;
        height_ = codec->height;
        if (codec->extradata) fromDescription_ = SplitAccessUnit(codec->extradata, codec->extradata_size).parameterSets;
        return 0;
      }
    }
    return AVERROR_STREAM_NOT_FOUND;
  }

  void SetOpening(bool opening) {
    orvo::platform::MutexLock lock(state_.mutex);
    state_.opening = opening;
  }

  // Parameter sets each alone, then the access unit; nothing before the
  // first IDR picture, which gets the session description's parameter sets
  // when it carries none.
  void Deliver(const uint8_t* data, size_t size) {
    SplitUnit unit = SplitAccessUnit(data, size);
    if (!started_) {
      if (!unit.hasIdr) return;
      if (unit.parameterSets.empty()) unit.parameterSets = fromDescription_;
      started_ = true;
    }
    for (const Unit& set : unit.parameterSets) Frame(set, 0);
    if (!unit.rest.empty()) Frame(unit.rest, unit.hasIdr ? 1 : 0);
  }

  void Frame(const Unit& unit, int key) {
    if (state_.stop.load() || !state_.callbacks.onFrame) return;
    state_.callbacks.onFrame(unit.data(), static_cast<int>(unit.size()), key, width_, height_,
                             state_.callbacks.context);
  }

  void Alive() {
    lastAlive_ = Clock::now();
    if (!state_.stop.load() && state_.callbacks.onAlive) state_.callbacks.onAlive(state_.callbacks.context);
  }

  void Report(const char* what, int error) {
    if (state_.stop.load()) return;  // Disconnect interrupted it: no callback
    Log(state_.url, what, error);
    if (state_.callbacks.onStatus) state_.callbacks.onStatus(StatusValueOf(error), state_.callbacks.context);
  }

  Connection::State& state_;
  Interrupt interrupt_;
  ServerRelay relay_;  // ends after the library's connection closed
  AVFormatContext* format_ = nullptr;
  AVPacket* packet_ = nullptr;
  int video_ = -1;
  int width_ = 0;
  int height_ = 0;
  std::vector<Unit> fromDescription_;
  bool started_ = false;
  Clock::time_point lastAlive_;
};

}  // namespace

Connection::Connection(std::string url, Callbacks callbacks) : state_(std::make_shared<State>()) {
  state_->url = std::move(url);
  state_->callbacks = callbacks;
}

Connection::~Connection() { Stop(); }

bool Connection::Start() {
  try {
    // The session speaks for the subject of the thread that started it.
    thread_ = std::thread([state = state_, tag = orvo::platform::CurrentDiagnosticTag()] {
      const orvo::platform::DiagnosticTagScope subject(tag);
      Session(*state).Run();
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void Connection::Stop() {
  bool opening = false;
  {
    orvo::platform::MutexLock lock(state_->mutex);
    state_->stop.store(true);
    opening = state_->opening;
  }
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id() || opening) {
    thread_.detach();  // the thread keeps its state alive and ends without another callback
  } else {
    thread_.join();
  }
}

std::string UrlForLog(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t slash = url.find('/', authority);
  const size_t at = url.rfind('@', slash == std::string::npos ? std::string::npos : slash);
  if (at == std::string::npos || at < authority) return url;
  return url.substr(0, authority) + url.substr(at + 1);
}

}  // namespace orvo::rtsp
