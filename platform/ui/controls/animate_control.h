// CAnimateCtrl: a small busy animation. The clip is one of the program's
// bitmaps holding its frames side by side, each as wide as the bitmap is
// tall. ACM_PLAY from any thread starts or stops it: a repeat count of -1
// loops the frames until the next ACM_PLAY or ACM_STOP; ACM_PLAY with
// repeat 0 shows the first frame and stops.
#pragma once

#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/window/wnd.h"

constexpr UINT ACM_OPENW = WM_USER + 103;
constexpr UINT ACM_PLAY = WM_USER + 101;
constexpr UINT ACM_STOP = WM_USER + 102;
constexpr DWORD ACS_CENTER = 0x0001;
constexpr DWORD ACS_TRANSPARENT = 0x0002;

class CAnimateCtrl : public CWnd {
 public:
  CAnimateCtrl() = default;
  ~CAnimateCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The clip `id` of `module` (the program's resources).
  BOOL Open(UINT id) { return static_cast<BOOL>(SendMessage(ACM_OPENW, 0, static_cast<LPARAM>(id))); }
  // Frames `from` to `to` (-1: the last), `repeat` times (-1: for ever).
  BOOL Play(UINT from, UINT to, UINT repeat) {
    return static_cast<BOOL>(SendMessage(ACM_PLAY, repeat, MAKELPARAM(from, to)));
  }
  BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }

  bool IsPlaying() const { return playing_; }
  int FrameCount() const { return frameCount_; }
  int CurrentFrame() const { return frame_; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  void Advance();
  void Halt();

  CBitmap clip_;
  int frameSize_ = 0;
  int frameCount_ = 0;
  int frame_ = 0;
  int from_ = 0;
  int to_ = 0;
  int repeatsLeft_ = 0;  // -1: for ever
  bool playing_ = false;
};
