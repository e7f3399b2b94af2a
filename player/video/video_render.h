// The video renderer family's bases: the receiver of decoded pictures and
// the renderer with its overlay record and setters.
//
// The renderer is used from the decode thread (Init, the buffer calls,
// RenderFrame, Close) and from the view's window thread (ShowLastFrame,
// CopySurface, the setters, the overlay record). One drawing lock
// (drawMutex_) serialises all drawing. The overlay record has a small lock
// of its own (overlayLock_): the setters hold it to write a value, and a
// draw holds it only while it copies the record (OverlaySnapshot) before
// drawing with the copy, so a setter never waits for a picture's drawing.
// The overlay lock is never held while the drawing lock is taken. Bitmaps
// and tables the record points to must outlive the renderer's drawing (a
// draw already under way may still use the values it copied).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/mutex.h"
#include "platform/base/wintypes.h"
#include "platform/media/umc/media_data.h"
#include "player/video/render_overlay_state.h"

namespace UMC {

// Four 16-bit values left, top, right, bottom.
struct sRECT {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

class MediaReceiverParams {
 public:
  virtual ~MediaReceiverParams() = default;
};

class VideoRenderParams : public MediaReceiverParams {
 public:
  VideoData info;  // picture description: width, height, colour format
  uint32_t flags = 0;
  sRECT firstRect;   // the work area
  sRECT secondRect;  // the window rectangle
};

class DXVideoRenderParams : public VideoRenderParams {
 public:
  HWND window = nullptr;
  uint32_t colorKey = 0;
};

class MediaReceiver {
 public:
  virtual ~MediaReceiver() = default;
  // The two class tests: this class by name; this class or a base.
  virtual bool IsClass(const char* name) const;
  virtual bool IsKindOf(const char* name) const;
  virtual Status Init(MediaReceiverParams* params) = 0;
  virtual Status Close() = 0;
  virtual Status LockInputBuffer(MediaData* in) = 0;
  virtual Status UnLockInputBuffer(MediaData* in, Status streamStatus = kStatusOk) = 0;
  virtual Status Stop() = 0;
  virtual Status Reset() = 0;
};

// Kinds of CopySurface.
constexpr int kCopyBgr24 = 3;  // width x 3 bytes per row, B G R (or R G B)
constexpr int kCopyBgr32 = 4;  // width x 4 bytes per row, B G R 0

class VideoRender : public MediaReceiver {
 public:
  bool IsKindOf(const char* name) const override;

  // Queue probes of the family (no caller in the player).
  virtual Status LockScratchBuffer(size_t* bytes) = 0;
  virtual Status UnLockBufferWithTime(double time) = 0;
  virtual Status StopStream() { return Stop(); }

  virtual Status GetRenderFrame(double* time) = 0;
  virtual Status RenderFrame(int draw = 1) = 0;
  // Waits for a picture being drawn. Never from a thread that holds a
  // window surface (a paint DC): the drawing may be waiting for that
  // surface (debug builds stop the program).
  virtual Status ShowLastFrame() = 0;
  // ShowLastFrame for a window's paint, which must not wait for a decode
  // thread's drawing (the first pictures of sixteen new threads hold the
  // drawing lock for tens of milliseconds each): while a picture is being
  // drawn it answers at once with kStatusOk, since that picture reaches the
  // window next (the first one too: the paint then leaves the window as it
  // is); while the lock is held for anything else, kStatusOk when a picture
  // was drawn before.
  virtual Status ShowLastFrameUnlessDrawing() { return ShowLastFrame(); }
  // Presents into `window`; fixed 1 with `rect` (screen coordinates) for
  // full screen, any other value for the window's client area.
  virtual Status SetDisplayWindow(HWND window, int fixed, const RECT* rect) = 0;
  virtual Status ApplyDisplayMode() = 0;
  virtual Status ComputeDisplayRects() = 0;
  virtual Status ShowSurface() = 0;
  virtual Status HideSurface() = 0;
  virtual Status Interrupt() = 0;

  // A snapshot of the current picture into `buffer` (width x height x 3 or
  // 4 bytes, see the kinds); colorOrder 0 gives B G R, else R G B. With a
  // capacity, nothing is written when the picture does not fit.
  virtual Status CopySurface(uint8_t* buffer, int kind, int colorOrder) = 0;
  virtual Status CopySurface(uint8_t* buffer, int kind, int colorOrder, size_t capacity) = 0;
  virtual Status GetSurfaceInfo(int* width, int* height, int* bytesPerPixel) = 0;

  virtual Status SetTemperatureIcon(HBITMAP bitmap);
  virtual Status SetMotionIcon(HBITMAP bitmap);
  virtual Status SetAlarmIcon(HBITMAP bitmap);
  virtual Status SetBatteryIcons(HBITMAP battery, HBITMAP charge);
  virtual Status SetOverlayFlag(int n, int on);
  virtual int GetOverlayFlag(int n);
  virtual Status SetOverlayFont(int height, int weight);
  virtual Status SetMotionAreaMask(const uint8_t* mask);
  virtual Status SetSelected(uint8_t selected);
  virtual Status SetMotionMap(const uint32_t* map);
  virtual Status SetCrossingLine(int x1, int y1, int x2, int y2);
  virtual Status SetZoomRect(int left, int top, int right, int bottom);
  virtual Status EnableZoom(uint8_t zoom);
  virtual Status LockSurface(uint8_t** address, int* pitch) = 0;
  virtual Status UnlockSurface() = 0;
  virtual Status ReInit(MediaReceiverParams* params) { return Init(params); }
  virtual HWND GetDriverWindow() = 0;
  virtual void* GetDriverExtension() { return nullptr; }
  // A renderer not yet installed takes over from `previous`, the one it
  // replaces, what `previous` built up for drawing and it would build again
  // for the same pictures (`previous` gets its own in exchange and draws on
  // as before); what either draws stays the same.
  virtual void TakeOverFrom(VideoRender& previous) {}

  // The record's members the views write directly, under the overlay
  // lock: a text line (cut to 127 characters), the face name, the event
  // word, the battery level with charging, the analytics store (kept, not
  // copied).
  void SetTextLine(int n, const wchar_t* text);
  void SetFaceName(const wchar_t* face);
  void SetEventWord(uint32_t word);
  void SetBatteryState(int level, int charging);
  void SetAnalyticsStore(IvaMetadataStore* store);
  // A copy of the record, taken under the overlay lock: what a draw draws.
  RenderOverlayState OverlaySnapshot();

 protected:
  orvo::platform::RecursiveMutex drawMutex_;

 private:
  orvo::platform::Mutex overlayLock_;
  RenderOverlayState overlay_ GUARDED_BY(overlayLock_);
};

}  // namespace UMC
