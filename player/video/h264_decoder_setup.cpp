/*
 * Sets up an H.264 decoder with a colour converter as its post-processing, and initialises a
 * renderer from the decoder's picture size. Both use the window's client area as their screen
 * rectangles. InitVideoRender expects params to already carry the decoded width and height, for
 * example after CreateH264Decoder has filled them through GetInfo.
 */
#include "player/video/h264_decoder_setup.h"

#include <new>

#include "platform/media/ddraw/display.h"

UMC::Status CreateH264Decoder(std::unique_ptr<UMC::H264VideoDecoder>& slot, UMC::VideoDecoderParams& params,
                              TimedColorConverter& converter, UMC::MediaDataEx& input) {
  params.info.streamType = UMC::kStreamTypeH264;
  // Destroys the old decoder before the new one is allocated.
  slot.reset();
  slot.reset(new (std::nothrow) UMC::H264VideoDecoder());
  // A failed allocation leaves the slot empty.
  if (!slot) return UMC::kStatusNoDecoder;
  UMC::VideoProcessingParams processing;
  processing.conversion = 1;
  converter.SetParams(&processing);
  // The converter is referenced rather than owned, so it must outlive the decoder.
  params.postProcessing = &converter;
  params.flags = 0;
  params.numThreads = 2;
  params.input = &input;
  const UMC::Status status = slot->Init(&params);
  // Called even when Init failed, so params holds whatever the decoder reports.
  slot->GetInfo(&params);
  return status;
}

void GetWindowScreenRects(HWND window, UMC::sRECT* windowRect, UMC::sRECT* workArea) {
  // Each window draws into its own surface, so the client area is placed
  // at the origin; the work area is the whole of that surface's display.
  int width = 0, height = 0;
  // Places the client area at the origin, and both rectangles span the same size.
  orvo::ddraw::GetWindowClientSize(window, &width, &height);
  if (windowRect) *windowRect = UMC::sRECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  if (workArea) *workArea = UMC::sRECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
}

UMC::Status InitVideoRender(UMC::VideoRender& renderer, const UMC::VideoDecoderParams& params, HWND window) {
  UMC::sRECT windowRect, workArea;
  GetWindowScreenRects(window, &windowRect, &workArea);
  UMC::DXVideoRenderParams renderParams;
  // The renderer is always initialised with YV12 at the decoder's size, whatever the stream
  // carried.
  if (renderParams.info.Init(params.info.width, params.info.height, UMC::YV12) != UMC::kStatusOk)
    return UMC::kStatusFailed;
  renderParams.firstRect = workArea;
  renderParams.secondRect = windowRect;
  renderParams.window = window;
  renderParams.colorKey = 0;
  renderParams.flags = 0;
  return renderer.Init(&renderParams);
}
