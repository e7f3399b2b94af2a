// Decoding a video recording's frames onto the view's window: the H.264
// decoder and the renderer, made again whenever a frame's decoder
// selector (the high nibble of its kind byte) differs from the last one;
// a change of the codec kind alone keeps them. The renderer replaces the
// view's and draws the view's analytics store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/media/umc/h264_decoder.h"
#include "player/playback/views/playback_shared.h"
#include "player/video/timed_color_converter.h"

class PlaybackDecoder {
 public:
  PlaybackDecoder(std::shared_ptr<PlaybackShared> shared, CString faceName);
  // Unlocks a picture still locked and closes the decoder.
  ~PlaybackDecoder();
  PlaybackDecoder(const PlaybackDecoder&) = delete;
  PlaybackDecoder& operator=(const PlaybackDecoder&) = delete;

  enum class Result { Shown, NeedMore, Failed };

  // Decodes one frame. With `drain` a frame that leaves the decoder wanting
  // more data is drained at once (the one-picture requests). Shown: the
  // picture reached the window, or with `draw` 0 became the renderer's
  // current picture without being drawn.
  Result Decode(const FrameHeader& frame, const uint8_t* data, std::size_t size, bool drain,
                const std::function<bool()>& keepAlive, int draw = 1);
  // Draws the current picture onto the window.
  Result Draw(const std::function<bool()>& keepAlive);

 private:
  UMC::Status SetUp(int selector);
  UMC::Status Show(const std::function<bool()>& keepAlive, int draw);
  UMC::Status Render(const std::function<bool()>& keepAlive, int draw);

  std::shared_ptr<PlaybackShared> shared_;
  CString faceName_;
  std::unique_ptr<UMC::H264VideoDecoder> decoder_;
  UMC::VideoDecoderParams params_;
  TimedColorConverter converter_;
  UMC::MediaDataEx input_;
  UMC::VideoData output_;
  std::shared_ptr<UMC::VideoRender> renderer_;
  int selector_ = -1;
  bool locked_ = false;
};

// Render retries of a failed RenderFrame, and the pause before each.
constexpr int PLAYBACK_RENDER_RETRIES = 10;
constexpr DWORD PLAYBACK_RENDER_RETRY_PAUSE_MS = 300;
