// A view's current renderer, shared between the decode thread that
// installs a new one and the window thread that paints and snapshots with
// it. A renderer being replaced is deleted only when no thread still holds
// it: users take a reference for the duration of their call.
//
// What the view (or the operator through the view) sets on its renderer
// goes through the slot: text lines, event word, icons, power state,
// zoom, counting line, motion areas, the window it presents into, overlay
// flags, selection, the analytics store. The slot keeps the last value of
// each and writes them into every renderer installed later, under the
// slot's lock, so a renderer made for new parameter sets shows what the
// one before it showed, and no write can land on a renderer that is being
// replaced. What the decode loop's own set-up gives a renderer (from the
// view's options, the camera name, the face name) is written before it is
// installed; a value the view wrote since takes its place, so an option
// the operator changes while a renderer is being made is not lost.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/base/mutex.h"
#include "player/video/video_render.h"

class VideoRenderSlot {
 public:
  using Renderer = std::shared_ptr<UMC::VideoRender>;

  // The current renderer (may be null); keep the reference only while
  // using it.
  Renderer Get() const;
  // Installs `next` with the kept values and what the current one built up
  // for drawing (VideoRender::TakeOverFrom); the previous one is deleted
  // once its last user lets go of it.
  void Replace(Renderer next);
  // No renderer, nothing kept: for a view whose icons are about to go.
  void Clear();

  // The view's writes: each reaches the current renderer (when there is
  // one) and every renderer installed after it.
  void SetTextLine(int n, const wchar_t* text);
  void SetEventWord(uint32_t word);
  void SetTemperatureIcon(HBITMAP bitmap);
  void SetBatteryIcons(HBITMAP battery, HBITMAP charge);
  void SetBatteryState(int level, int charging);
  void SetMotionAreaMask(const uint8_t* mask);
  void SetCrossingLine(int x1, int y1, int x2, int y2);
  void SetZoomRect(int left, int top, int right, int bottom);
  void EnableZoom(uint8_t zoom);
  void SetDisplayWindow(HWND window, int fixed, const RECT* rect);
  // Flag `n`, 1 to 32 (the renderer's range; others are ignored).
  void SetOverlayFlag(int n, int on);
  void SetSelected(int selected);
  // The store whose boxes are drawn; null draws none.
  void SetAnalyticsStore(IvaMetadataStore* store);

 private:
  static constexpr int kOverlayFlags = 32;
  // One kept write per kind; text lines come first, then the overlay
  // flags, one kind each.
  enum Kind {
    kOverlayFlag = kOverlayTextLines,
    kEventWord = kOverlayFlag + kOverlayFlags,
    kTemperatureIcon,
    kBatteryIcons,
    kBatteryState,
    kMotionAreaMask,
    kCrossingLine,
    kZoomRect,
    kZoom,
    kDisplayWindow,
    kSelected,
    kAnalyticsStore,
    kKinds
  };
  using Write = std::function<void(UMC::VideoRender&)>;
  void Keep(int kind, Write write);

  mutable orvo::platform::Mutex mutex_;
  Renderer renderer_ GUARDED_BY(mutex_);
  std::array<Write, kKinds> kept_ GUARDED_BY(mutex_);
};
