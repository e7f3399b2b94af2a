// The decode-and-render steps that the H.264 live loops share (the HTTP and
// relay stream thread, the RTSP decode thread): decoder with its
// conversion stage, the output picture in the renderer's surface, and the
// renderer, which the view shares through its VideoRenderSlot.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/media/umc/h264_decoder.h"
#include "player/liveview/streams/live_stream_context.h"
#include "player/video/timed_color_converter.h"

class LiveDecodePipeline {
 public:
  // What a renderer gets at its set-up besides the overlay flags.
  struct RendererSetup {
    CString cameraName;
    CString faceName;  // the font of the player's language for the name line
  };

  LiveDecodePipeline(std::shared_ptr<LiveStreamContext> context, RendererSetup setup);
  // Unlocks a picture still locked, closes the decoder.
  ~LiveDecodePipeline();
  LiveDecodePipeline(const LiveDecodePipeline&) = delete;
  LiveDecodePipeline& operator=(const LiveDecodePipeline&) = delete;

  // Decoder and renderer made again from a unit that carries the parameter
  // sets; the new renderer replaces the view's. 0 or the failing status.
  UMC::Status SetUp(const uint8_t* unit, size_t size, bool withFaceName);

  // Decodes one unit and renders its picture. 0 with a picture shown (the
  // unit is kept for its SEI data), kStatusNeedMoreData without one (the
  // output stays locked for the next unit), another status ends the loop.
  // A renderer that is not initialised yet is set up from this unit.
  // `keepAlive` tells whether a render retry may still wait.
  UMC::Status DecodeAndRender(const uint8_t* unit, size_t size, const std::function<bool()>& keepAlive);

 private:
  UMC::Status Put(const uint8_t* unit, size_t size);
  void ConfigureRenderer(UMC::VideoRender& renderer, bool withFaceName);

  std::shared_ptr<LiveStreamContext> context_;
  RendererSetup setup_;
  std::unique_ptr<UMC::H264VideoDecoder> decoder_;
  UMC::VideoDecoderParams params_;
  TimedColorConverter converter_;
  UMC::MediaDataEx input_;
  UMC::VideoData output_;
  std::shared_ptr<UMC::VideoRender> renderer_;  // the one this loop set up
  bool locked_ = false;
};

// Render retries of a failed RenderFrame, and the pause before each.
constexpr int RENDER_RETRIES = 10;
constexpr DWORD RENDER_RETRY_PAUSE_MS = 300;

// For tests: the retry pause multiplied by `scale` (1 by default), so the
// retries run on a short time scale.
void SetRenderRetryTimeScaleForTesting(double scale);
