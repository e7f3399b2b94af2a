/*
 * LiveDecodePipeline owns one loop's decoder, its input and output buffers and the renderer it
 * made. SetUp builds the decoder, output picture and renderer from parameter sets and publishes
 * the renderer to the view's slot. DecodeAndRender locks the output surface, decodes into it,
 * unlocks it and renders with retries. locked_ records whether the output is still locked between
 * calls, so SetUp and the destructor can give it back.
 */
#include "player/liveview/streams/live_decode_pipeline.h"

#include <atomic>

#include "platform/base/thread.h"
#include "player/video/blt_video_render.h"
#include "player/video/h264_decoder_setup.h"

namespace {
// Atomic so that a test can set it while a stream thread reads it.
std::atomic<double> g_retryTimeScale{1.0};
}  // namespace

void SetRenderRetryTimeScaleForTesting(double scale) { g_retryTimeScale = scale; }

LiveDecodePipeline::LiveDecodePipeline(std::shared_ptr<LiveStreamContext> context, RendererSetup setup)
    : context_(std::move(context)), setup_(std::move(setup)) {}

LiveDecodePipeline::~LiveDecodePipeline() {
  // The picture is unlocked before the decoder closes, and only if this loop still holds a lock.
  if (locked_ && renderer_) renderer_->UnLockInputBuffer(&output_, UMC::kStatusOk);
  if (decoder_) decoder_->Close();
}

// Points the input buffer at the caller's unit and sets its size; returns the first failing
// status.
UMC::Status LiveDecodePipeline::Put(const uint8_t* unit, size_t size) {
  const UMC::Status status = input_.SetBufferPointer(unit, size);
  return status != UMC::kStatusOk ? status : input_.SetDataSize(size);
}

// Option bits 1 to 6 become overlay flags 1 to 6. A hidden analytics display passes a null store.
// The face name is set only together with a shown camera name.
void LiveDecodePipeline::ConfigureRenderer(UMC::VideoRender& renderer, bool withFaceName) {
  renderer.SetMotionIcon(context_->motionIcon.bitmap);
  renderer.SetBatteryIcons(context_->batteryIcon.bitmap, context_->chargeIcon.bitmap);
  for (int n = 1; n <= 6; ++n) renderer.SetOverlayFlag(n, context_->Option(n) ? 1 : 0);
  renderer.SetAnalyticsStore(context_->analyticsHidden.load() ? nullptr : &context_->analytics);
  renderer.SetSelected(context_->selected.load() != 0 ? 1 : 0);
  if (context_->Option(OPTION_CAMERA_NAME) && !setup_.cameraName.IsEmpty()) {
    renderer.SetTextLine(0, setup_.cameraName.GetString());
    if (withFaceName && !setup_.faceName.IsEmpty()) renderer.SetFaceName(setup_.faceName.GetString());
  }
}

// Any picture locked on the previous renderer is given back first. A failing step returns at once.
// The new renderer reaches the view only after it is initialised and configured.
UMC::Status LiveDecodePipeline::SetUp(const uint8_t* unit, size_t size, bool withFaceName) {
  if (locked_ && renderer_) renderer_->UnLockInputBuffer(&output_, UMC::kStatusOk);
  locked_ = false;
  UMC::Status status = Put(unit, size);
  if (status != UMC::kStatusOk) return status;
  status = CreateH264Decoder(decoder_, params_, converter_, input_);
  if (status != UMC::kStatusOk) return status;
  status = output_.Init(params_.info.width, params_.info.height, UMC::YV12, 8);
  if (status != UMC::kStatusOk) return status;
  auto renderer = std::make_shared<UMC::BLTVideoRender>();
  status = InitVideoRender(*renderer, params_, context_->window);
  if (status != UMC::kStatusOk) return status;  // the new renderer goes; the view keeps its old one
  ConfigureRenderer(*renderer, withFaceName);
  renderer_ = renderer;
  context_->renderer.Replace(std::move(renderer));
  return UMC::kStatusOk;
}

// Reuses a locked output left by an earlier kStatusNeedMoreData. A missing or uninitialised
// renderer is set up from this same unit, without the face name. Both need-more-data statuses keep
// the lock and return kStatusNeedMoreData. Any other decode result unlocks first and returns the
// decode failure before the unlock failure.
UMC::Status LiveDecodePipeline::DecodeAndRender(const uint8_t* unit, size_t size,
                                                const std::function<bool()>& keepAlive) {
  UMC::Status status = Put(unit, size);
  if (status != UMC::kStatusOk) return status;
  if (!locked_) {
    status = renderer_ ? renderer_->LockInputBuffer(&output_) : UMC::kStatusNotInitialized;
    if (status == UMC::kStatusNotInitialized) {
      status = SetUp(unit, size, false);
      if (status != UMC::kStatusOk) return status;
      status = renderer_->LockInputBuffer(&output_);
    }
    if (status != UMC::kStatusOk) return status;
    locked_ = true;
  }
  status = decoder_ ? decoder_->GetFrame(&input_, &output_) : UMC::kStatusNoDecoder;
  if (status == UMC::kStatusNeedMoreData || status == UMC::kStatusNeedMoreDataAlt) return UMC::kStatusNeedMoreData;
  locked_ = false;
  const UMC::Status unlocked = renderer_->UnLockInputBuffer(&output_, UMC::kStatusOk);
  if (status != UMC::kStatusOk) return status;
  if (unlocked != UMC::kStatusOk) return unlocked;
  double time = 0;
  status = renderer_->GetRenderFrame(&time);
  if (status != UMC::kStatusOk) return status;
  // Kept before RenderFrame, so the unit stays stored even if every render attempt fails.
  context_->KeepFrame(unit, size);
  status = renderer_->RenderFrame(1);
  // At most RENDER_RETRIES further attempts, each after a scaled pause, checking keepAlive before
  // and after the pause. A scale of 0.01 gives 3 ms pauses.
  for (int retry = 0; status != UMC::kStatusOk && retry < RENDER_RETRIES && keepAlive(); ++retry) {
    Sleep(static_cast<DWORD>(RENDER_RETRY_PAUSE_MS * g_retryTimeScale.load()));
    if (!keepAlive()) break;
    status = renderer_->RenderFrame(1);
  }
  return status;
}
