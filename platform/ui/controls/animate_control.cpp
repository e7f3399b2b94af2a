/*
 * Runs a square-frame animation strip through the control's own messages. ACM_OPENW loads the
 * bitmap and counts its frames. ACM_PLAY sets the frame range and repeat count and starts an 80 ms
 * timer, and each timer tick moves one frame forward. Painting copies the current frame's square
 * out of the strip. Halt alone kills the timer and clears the play state, and both opening and
 * playing call it first.
 */
#include "platform/ui/controls/animate_control.h"

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/window_dc.h"

namespace {
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFramePeriodMs = 80;
}  // namespace

CAnimateCtrl::~CAnimateCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CAnimateCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"SysAnimate32", nullptr, style | WS_CHILD, rect, parent, id);
}

LRESULT CAnimateCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case ACM_OPENW: {
      Halt();
      clip_.DeleteObject();
      frameCount_ = 0;
      frame_ = 0;
      if (!clip_.LoadBitmap(static_cast<UINT>(lParam))) return FALSE;
      BITMAP info{};
      clip_.GetBitmap(&info);
      frameSize_ = info.bmHeight;
      // The frame count is width divided by height, with any partial frame dropped: 96×16 gives 6
      // frames, and 100×16 also gives 6. A zero height gives no frames, so the open reports
      // failure.
      frameCount_ = frameSize_ > 0 ? info.bmWidth / frameSize_ : 0;
      Invalidate();
      return frameCount_ > 0;
    }
    case ACM_PLAY: {
      if (frameCount_ == 0) return FALSE;
      // The repeat count is read as a signed int, so the UINT -1 passed from Play means "for
      // ever".
      const int repeat = static_cast<int>(static_cast<INT_PTR>(static_cast<int>(wParam)));
      const int from = LOWORD(static_cast<DWORD>(lParam));
      // `to` is read as a signed short, so 0xFFFF becomes -1, the last frame. An out-of-range `to`
      // also becomes the last frame, and an out-of-range `from` becomes 0.
      const int rawTo = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
      from_ = from < frameCount_ ? from : 0;
      to_ = rawTo < 0 || rawTo >= frameCount_ ? frameCount_ - 1 : rawTo;
      frame_ = from_;
      Halt();
      // With repeat 0, no timer runs; the control only shows frame `from_`.
      if (repeat != 0) {
        repeatsLeft_ = repeat;
        playing_ = true;
        SetTimer(kFrameTimer, kFramePeriodMs, nullptr);
      }
      Invalidate();
      return TRUE;
    }
    case ACM_STOP:
      Halt();
      return TRUE;
    case WM_TIMER:
      if (wParam == kFrameTimer) Advance();
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CAnimateCtrl::Advance() {
  if (!playing_) return;
  if (frame_ < to_) {
    ++frame_;
  } else if (repeatsLeft_ < 0 || --repeatsLeft_ > 0) {
    frame_ = from_;
  } else {
    Halt();
  }
  Invalidate(FALSE);
}

void CAnimateCtrl::Halt() {
  // The timer is killed only while playing with a live window; the state is cleared either way.
  if (playing_ && m_hWnd) KillTimer(kFrameTimer);
  playing_ = false;
  repeatsLeft_ = 0;
}

void CAnimateCtrl::Paint() {
  CPaintDC dc(this);
  if (!clip_.GetSafeHandle() || frameCount_ == 0) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&clip_);
  // The source x is frame_ × frameSize_; for example, frame 2 of 16-pixel frames starts at x = 32.
  dc.BitBlt(0, 0, frameSize_, frameSize_, &memory, frame_ * frameSize_, 0, SRCCOPY);
  memory.SelectObject(old);
}
