/*
 * Holds one shared renderer behind a mutex and replays the view's last writes onto each renderer
 * installed later. Each setter wraps its arguments, captured by value, in a closure and passes it
 * to Keep. Keep stores the closure under its kind, replacing any earlier one, and applies it to
 * the current renderer under the lock. Replace first lets the new renderer take over from the
 * current one outside the lock, then replays the kept writes and swaps it in. Clear drops both the
 * renderer and the kept writes.
 */
#include "player/video/video_render_slot.h"

#include <string>
#include <utility>

VideoRenderSlot::Renderer VideoRenderSlot::Get() const {
  orvo::platform::MutexLock lock(mutex_);
  return renderer_;
}

// TakeOverFrom runs only when next is non-null and differs from the current renderer, so replacing
// a renderer with itself skips the hand-over.
void VideoRenderSlot::Replace(Renderer next) {
  // Outside the slot's lock: the hand-over waits for a picture the current
  // renderer may be drawing, and a window thread's Get must not.
  if (const Renderer current = next ? Get() : nullptr; current && current != next) next->TakeOverFrom(*current);
  // This is declared before the lock, so it is destroyed after the lock is released. If it held
  // the last reference, the old renderer is therefore deleted outside the slot's lock.
  Renderer previous;
  orvo::platform::MutexLock lock(mutex_);
  if (next)
    for (const Write& write : kept_)
      if (write) write(*next);
  previous = std::exchange(renderer_, std::move(next));
}

void VideoRenderSlot::Clear() {
  Renderer previous;
  orvo::platform::MutexLock lock(mutex_);
  previous = std::exchange(renderer_, nullptr);
  kept_ = {};
}

// A later call of the same kind overwrites the stored write, so only the last value of each kind
// is replayed.
void VideoRenderSlot::Keep(int kind, Write write) {
  orvo::platform::MutexLock lock(mutex_);
  kept_[kind] = std::move(write);
  if (renderer_) kept_[kind](*renderer_);
}

void VideoRenderSlot::SetTextLine(int n, const wchar_t* text) {
  if (n < 0 || n >= kOverlayTextLines) return;
  // The text is copied into a wstring, so the closure does not depend on the caller's buffer
  // outliving the call.
  Keep(n, [n, line = std::wstring(text ? text : L"")](UMC::VideoRender& r) { r.SetTextLine(n, line.c_str()); });
}

void VideoRenderSlot::SetEventWord(uint32_t word) {
  Keep(kEventWord, [word](UMC::VideoRender& r) { r.SetEventWord(word); });
}

void VideoRenderSlot::SetTemperatureIcon(HBITMAP bitmap) {
  Keep(kTemperatureIcon, [bitmap](UMC::VideoRender& r) { r.SetTemperatureIcon(bitmap); });
}

void VideoRenderSlot::SetBatteryIcons(HBITMAP battery, HBITMAP charge) {
  Keep(kBatteryIcons, [battery, charge](UMC::VideoRender& r) { r.SetBatteryIcons(battery, charge); });
}

void VideoRenderSlot::SetBatteryState(int level, int charging) {
  Keep(kBatteryState, [level, charging](UMC::VideoRender& r) { r.SetBatteryState(level, charging); });
}

void VideoRenderSlot::SetMotionAreaMask(const uint8_t* mask) {
  Keep(kMotionAreaMask, [mask](UMC::VideoRender& r) { r.SetMotionAreaMask(mask); });
}

void VideoRenderSlot::SetCrossingLine(int x1, int y1, int x2, int y2) {
  Keep(kCrossingLine, [=](UMC::VideoRender& r) { r.SetCrossingLine(x1, y1, x2, y2); });
}

void VideoRenderSlot::SetZoomRect(int left, int top, int right, int bottom) {
  Keep(kZoomRect, [=](UMC::VideoRender& r) { r.SetZoomRect(left, top, right, bottom); });
}

void VideoRenderSlot::EnableZoom(uint8_t zoom) {
  Keep(kZoom, [zoom](UMC::VideoRender& r) { r.EnableZoom(zoom); });
}

void VideoRenderSlot::SetDisplayWindow(HWND window, int fixed, const RECT* rect) {
  // A null rect is kept as a zeroed RECT, so the renderer always receives a pointer to the slot's
  // own copy and never null.
  Keep(kDisplayWindow, [window, fixed, area = rect ? *rect : RECT{}](UMC::VideoRender& r) {
    r.SetDisplayWindow(window, fixed, &area);
  });
}

void VideoRenderSlot::SetOverlayFlag(int n, int on) {
  if (n < 1 || n > kOverlayFlags) return;
  // Each flag has its own kind, kOverlayFlag + n - 1. For example, n = 1 uses kOverlayFlag and n =
  // 32 uses kOverlayFlag + 31, the kind just before kEventWord.
  Keep(kOverlayFlag + n - 1, [n, on](UMC::VideoRender& r) { r.SetOverlayFlag(n, on); });
}

void VideoRenderSlot::SetSelected(int selected) {
  // Any nonzero selection is passed on as 1.
  Keep(kSelected, [selected](UMC::VideoRender& r) { r.SetSelected(selected != 0 ? 1 : 0); });
}

void VideoRenderSlot::SetAnalyticsStore(IvaMetadataStore* store) {
  Keep(kAnalyticsStore, [store](UMC::VideoRender& r) { r.SetAnalyticsStore(store); });
}
