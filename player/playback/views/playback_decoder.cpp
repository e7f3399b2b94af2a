/*
 * Decodes a recording's H.264 frames into an output picture lent by the renderer, then has the
 * renderer draw it onto the view's window. Decode sets up the decoder and renderer on demand,
 * locks the renderer's input buffer, decodes into it, unlocks it and shows the result. locked_
 * records whether that buffer is still held, so SetUp and the destructor can give it back.
 */
#include "player/playback/views/playback_decoder.h"

#include "platform/base/thread.h"
#include "player/video/blt_video_render.h"
#include "player/video/h264_decoder_setup.h"

PlaybackDecoder::PlaybackDecoder(std::shared_ptr<PlaybackShared> shared, CString faceName)
    : shared_(std::move(shared)), faceName_(std::move(faceName)) {}

PlaybackDecoder::~PlaybackDecoder() {
  if (locked_ && renderer_) renderer_->UnLockInputBuffer(&output_, UMC::kStatusOk);
  if (decoder_) decoder_->Close();
}

// Any buffer held from the old renderer is returned first, because renderer_ is replaced below.
UMC::Status PlaybackDecoder::SetUp(int selector) {
  if (locked_ && renderer_) renderer_->UnLockInputBuffer(&output_, UMC::kStatusOk);
  locked_ = false;
  selector_ = selector;
  UMC::Status status = CreateH264Decoder(decoder_, params_, converter_, input_);
  if (status != UMC::kStatusOk) return status;
  status = output_.Init(params_.info.width, params_.info.height, UMC::YV12, 8);
  if (status != UMC::kStatusOk) return status;
  {
    // The view reads these sizes under the same mutex.
    orvo::platform::MutexLock lock(shared_->mutex);
    shared_->width = params_.info.width;
    shared_->height = params_.info.height;
  }
  auto renderer = std::make_shared<UMC::BLTVideoRender>();
  status = InitVideoRender(*renderer, params_, shared_->window.load());
  if (status != UMC::kStatusOk) return status;
  renderer->SetOverlayFlag(2, shared_->Option(2) ? 1 : 0);
  renderer->SetAnalyticsStore(&shared_->analytics);
  if (!faceName_.IsEmpty()) renderer->SetFaceName(faceName_.GetString());
  renderer_ = renderer;
  // The shared renderer handle now points at this renderer, so the view draws through the same
  // object that decodes here.
  shared_->renderer.Replace(std::move(renderer));
  return UMC::kStatusOk;
}

PlaybackDecoder::Result PlaybackDecoder::Decode(const FrameHeader& frame, const uint8_t* data, std::size_t size,
                                                bool drain, const std::function<bool()>& keepAlive, int draw) {
  UMC::Status status = input_.SetBufferPointer(data, size);
  if (status == UMC::kStatusOk) status = input_.SetDataSize(size);
  if (status != UMC::kStatusOk) return Result::Failed;
  // selector_ starts at -1, so the first frame always sets up the decoder and renderer.
  if (frame.DecoderSelector() != selector_ && SetUp(frame.DecoderSelector()) != UMC::kStatusOk) return Result::Failed;
  // Setting up can take time, so a request stopped meanwhile ends here before any buffer is
  // locked.
  if (!keepAlive()) return Result::Failed;
  // When the last call needed more data, the buffer stays locked and the same picture keeps
  // filling.
  if (!locked_) {
    if (renderer_->LockInputBuffer(&output_) != UMC::kStatusOk) return Result::Failed;
    locked_ = true;
  }
  status = decoder_->GetFrame(&input_, &output_);
  if (status == UMC::kStatusNeedMoreData || status == UMC::kStatusNeedMoreDataAlt) {
    if (!drain) return Result::NeedMore;
    // A null input asks the decoder to give out the picture it holds without more data.
    status = decoder_->GetFrame(nullptr, &output_);
  }
  locked_ = false;
  const UMC::Status unlocked = renderer_->UnLockInputBuffer(&output_, UMC::kStatusOk);
  if (status != UMC::kStatusOk || unlocked != UMC::kStatusOk) return Result::Failed;
  return Show(keepAlive, draw) == UMC::kStatusOk ? Result::Shown : Result::Failed;
}

// Redraws the renderer's current picture without decoding; before the first SetUp there is no
// renderer to draw with.
PlaybackDecoder::Result PlaybackDecoder::Draw(const std::function<bool()>& keepAlive) {
  if (!renderer_) return Result::Failed;
  return Render(keepAlive, 1) == UMC::kStatusOk ? Result::Shown : Result::Failed;
}

UMC::Status PlaybackDecoder::Show(const std::function<bool()>& keepAlive, int draw) {
  double time = 0;
  const UMC::Status status = renderer_->GetRenderFrame(&time);
  if (status != UMC::kStatusOk) return status;
  return Render(keepAlive, draw);
}

UMC::Status PlaybackDecoder::Render(const std::function<bool()>& keepAlive, int draw) {
  UMC::Status status = renderer_->RenderFrame(draw);
  // Up to 10 retries, 300 ms apart, about 3 s in all; a request that stops ends the retries early
  // and returns the last failure.
  for (int retry = 0; status != UMC::kStatusOk && retry < PLAYBACK_RENDER_RETRIES && keepAlive(); ++retry) {
    Sleep(PLAYBACK_RENDER_RETRY_PAUSE_MS);
    if (!keepAlive()) break;
    status = renderer_->RenderFrame(draw);
  }
  return status;
}
