// CButton: a push button. It follows the left mouse button with the mouse
// captured, shows itself pushed while the pointer is inside, and sends
// BN_CLICKED to the parent when released inside. An owner-drawn button
// (BS_OWNERDRAW) asks its parent with WM_DRAWITEM to draw it; a parent that
// does not (answers 0) leaves the drawing to the button's own DrawItem, and
// a double-click on it sends BN_DOUBLECLICKED.
//
// The caption is drawn in the font of WM_SETFONT (a DC's own without one),
// wrapped at the face's width with BS_MULTILINE.
//
// CBitmapButton adds nothing the programs use; it is the base of picture
// buttons that draw themselves.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gdi/bitmap_resources.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/window/wnd.h"

class CButton : public CWnd {
 public:
  CButton();
  ~CButton() override;
  BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  // BST_PUSHED while the mouse button is held down on it, BST_FOCUS.
  UINT GetState() const;
  // The picture a BS_BITMAP button shows centred (not owned by the caller
  // after BM_SETIMAGE: the button keeps it until replaced).
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const { return bitmap_; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draws the caption of a button that is not owner-drawn and shows no
  // picture, on its face.
  virtual void DrawCaption(CDC* dc, const CRect& face, const CString& caption);

 private:
  void Paint();
  void SetPushed(bool pushed);

  bool tracking_ = false;  // left button went down on the button
  bool pushed_ = false;
  HBITMAP bitmap_ = nullptr;
  CFont captionFont_;
};

class CBitmapButton : public CButton {};
