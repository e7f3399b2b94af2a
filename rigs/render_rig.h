// A view window with a renderer fed by a real decoder: the fixture of the
// renderer tests.
#pragma once

#include <QImage>
#include <memory>
#include <mutex>

#include "peers/h264_test_encoder.h"
#include "platform/ui/window/surface.h"
#include "platform/ui/window/wnd.h"
#include "player/video/blt_video_render.h"
#include "player/video/h264_decoder_setup.h"

namespace orvo::test {

// Red in studio-range YUV; blue; mid grey.
constexpr uint8_t kRedYuv[3] = {81, 90, 240};
constexpr uint8_t kBlueYuv[3] = {41, 240, 110};
constexpr uint8_t kGreyYuv[3] = {126, 128, 128};

// Left half one colour, right half another.
inline PaintFrame SplitColours(const uint8_t left[3], const uint8_t right[3]) {
  return [=](AVFrame* frame, int) {
    for (int p = 0; p < 3; ++p) {
      const int shift = p == 0 ? 0 : 1;
      const int width = frame->width >> shift, rows = frame->height >> shift;
      for (int r = 0; r < rows; ++r)
        for (int x = 0; x < width; ++x) frame->data[p][r * frame->linesize[p] + x] = x < width / 2 ? left[p] : right[p];
    }
  };
}

// `Renderer` is the player's renderer or a test's subclass of it.
template <class Renderer = UMC::BLTVideoRender>
struct BasicRenderRig {
  CWnd window;
  std::unique_ptr<UMC::H264VideoDecoder> decoder;
  UMC::VideoDecoderParams params;
  TimedColorConverter converter;
  UMC::MediaDataEx input;
  UMC::VideoData output;
  Renderer renderer;

  BasicRenderRig(int width, int height) {
    window.CreateEx(0, L"VideoViewTest", L"", WS_POPUP, RECT{0, 0, width, height}, nullptr, 0);
  }
  HWND hwnd() const { return window.GetSafeHwnd(); }

  void Put(const AccessUnit& unit) {
    input.SetBufferPointer(unit.data(), unit.size());
    input.SetDataSize(unit.size());
  }
  UMC::Status SetUp(const AccessUnit& first) {
    Put(first);
    const UMC::Status status = CreateH264Decoder(decoder, params, converter, input);
    if (status != UMC::kStatusOk) return status;
    output.Init(params.info.width, params.info.height, UMC::YV12);
    return InitVideoRender(renderer, params, hwnd());
  }
  // Lock, decode, unlock, take and draw one picture.
  UMC::Status Show(const AccessUnit& unit) {
    Put(unit);
    UMC::Status s = renderer.LockInputBuffer(&output);
    if (s != UMC::kStatusOk) return s;
    s = decoder->GetFrame(&input, &output);
    const UMC::Status unlocked = renderer.UnLockInputBuffer(&output);
    if (s != UMC::kStatusOk) return s;
    if (unlocked != UMC::kStatusOk) return unlocked;
    double time = 0;
    s = renderer.GetRenderFrame(&time);
    return s != UMC::kStatusOk ? s : renderer.RenderFrame(1);
  }
  QRgb WindowPixel(int x, int y) const {
    auto surface = ui::SurfaceOf(hwnd());
    std::lock_guard lock(surface->lock());
    return surface->image().pixel(x, y);
  }
};

using RenderRig = BasicRenderRig<>;

// Colours within a tolerance per channel.
inline bool Near(QRgb actual, QRgb expected, int tolerance = 12) {
  return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
         std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
         std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

}  // namespace orvo::test
