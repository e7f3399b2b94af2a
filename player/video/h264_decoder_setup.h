// Setting up an H.264 decode loop: the decoder with its conversion stage,
// and the renderer on the view's window.
#pragma once

#include <memory>

#include "platform/media/umc/h264_decoder.h"
#include "player/video/timed_color_converter.h"
#include "player/video/video_render.h"

// Creates the decoder in `slot` (deleting one already there) and
// initialises it from the access unit in `input`; `params` then holds the
// stream description. Returns the decoder's Init status (the decoder stays
// in the slot even when it failed), or kStatusNoDecoder when none could be
// created.
UMC::Status CreateH264Decoder(std::unique_ptr<UMC::H264VideoDecoder>& slot, UMC::VideoDecoderParams& params,
                              TimedColorConverter& converter, UMC::MediaDataEx& input);

// The window's client rectangle in screen coordinates and the desktop work
// area, each as four 16-bit values.
void GetWindowScreenRects(HWND window, UMC::sRECT* windowRect, UMC::sRECT* workArea);

// Initialises `renderer` on `window` for the stream described in `params`
// (YV12 buffers of the stream's size); returns the renderer's Init status.
UMC::Status InitVideoRender(UMC::VideoRender& renderer, const UMC::VideoDecoderParams& params, HWND window);
