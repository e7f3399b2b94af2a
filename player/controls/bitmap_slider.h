// CBitmapSlider: a horizontal slider drawn from a channel bitmap and a thumb
// bitmap, each with a transparent key colour (its top-left pixel), so the
// dialog's background shows through. It follows the mouse (dragging keeps
// the pointer's offset from the thumb's centre) and the arrow, page, Home
// and End keys, and posts WM_BITMAPSLIDER_MOVING while dragging and
// WM_BITMAPSLIDER_MOVED when the button is released or a key moved it
// (wParam the control id, lParam the position).
#pragma once

#include "platform/ui/controls/static_control.h"
#include "platform/ui/gdi/dc.h"

constexpr UINT WM_BITMAPSLIDER_MOVING = 10449;
constexpr UINT WM_BITMAPSLIDER_MOVED = 10450;

class CBitmapSlider : public CStatic {
 public:
  CBitmapSlider();
  ~CBitmapSlider() override;

  BOOL SetBitmapChannel(UINT bitmapId);
  BOOL SetBitmapThumb(UINT bitmapId);
  void SetRange(int minimum, int maximum);
  void SetPos(int position);
  int GetPos() const { return m_nPos; }
  void SetMargin(int left, int top, int right, int bottom);
  void SetDrawFocusRect(bool draw) { m_bDrawFocusRect = draw; }
  int SetPageSize(int size);
  void Enable(bool enable);
  void Redraw() { Invalidate(TRUE); }

  // The thumb centre's x for a position and the position of a centre x.
  int PositionToPixel(int position) const;
  int PixelToPosition(int x) const;

 protected:
  LRESULT OnPaintMessage(WPARAM, LPARAM);
  LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }
  LRESULT OnLButtonDown(WPARAM, LPARAM);
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnLButtonUp(WPARAM, LPARAM);
  LRESULT OnGetDlgCode(WPARAM, LPARAM);
  LRESULT OnKeyDown(WPARAM, LPARAM);
  LRESULT OnSetFocus(WPARAM, LPARAM);
  LRESULT OnKillFocus(WPARAM, LPARAM);
  LRESULT OnDestroyMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL LoadWithMask(UINT bitmapId, CBitmap& image, CBitmap& mask, int& width, int& height);
  void BuildMask(CBitmap& image, CBitmap& mask, int width, int height);
  void BlitMasked(CDC* dc, CDC* scratch, int x, int y, int width, int height, CBitmap& image, CBitmap& mask);
  void BlitBitmap(CDC* dc, CDC* scratch, int x, int y, int width, int height, CBitmap& image, CBitmap& mask,
                  bool transparent);
  void PostToParent(UINT message);
  void DeleteBitmaps();

  int m_nMax = 100;
  int m_nMin = 0;
  int m_nPos = 0;
  int m_nPage = 20;
  CRect m_rect;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nThumbWidth = 0;
  int m_nThumbHeight = 0;
  int m_nMarginLeft = 0;
  int m_nMarginRight = 0;
  int m_nMarginTop = 0;
  int m_nMarginBottom = 0;
  int m_nThumbBgX = -1;
  int m_nThumbBgY = -1;
  int m_nMouseOffset = 0;
  bool m_bChannelTransparent = false;
  bool m_bThumbTransparent = false;
  bool m_bThumbLoaded = false;
  bool m_bChannelLoaded = false;
  bool m_bLButtonDown = false;
  bool m_bFocus = false;
  bool m_bFocusRect = false;
  bool m_bDrawFocusRect = true;
  bool m_bEnable = true;
  CBitmap m_bmChannel;
  CBitmap m_bmChannelMask;
  CBitmap m_bmThumb;
  CBitmap m_bmThumbMask;
  CBitmap m_bmThumbBg;
  // Images for an active look; loaded by no caller.
  CBitmap m_bmChannelActive;
  CBitmap m_bmChannelActiveMask;
  CBitmap m_bmThumbActive;
  CBitmap m_bmThumbActiveMask;
};
