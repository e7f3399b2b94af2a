// One privacy-mask zone of the H.264 view: a black rectangle window over the
// live picture, with the resize handles of a rectangle tracker around it.
// The tracker rectangle is the zone; the window always covers it. UI thread
// only.
#pragma once

#include "platform/ui/controls/static_control.h"
#include "platform/ui/rect_tracker.h"

class CControlRect : public CRectTracker, public CStatic {
 public:
  CControlRect();
  explicit CControlRect(const RECT& rect);
  ~CControlRect() override;

  // Creates the zone's black window on `parent` over the zone's rectangle;
  // a rectangle that is not empty becomes the zone's rectangle first.
  BOOL Create(CWnd* parent, const RECT& rect);
  // The same with a caller's class, title and further style bits.
  BOOL Create(LPCWSTR className, LPCWSTR title, DWORD style, CWnd* parent, const RECT& rect);
  // Sets the zone's rectangle and moves the window there.
  void SetRect(int left, int top, int right, int bottom);
  void SetRect(const RECT& rect);
  // Ends a resize or move started with Track at the release and moves the
  // window to the result.
  BOOL EndTrack(CPoint point);
  // All eight handles, however small the zone.
  UINT GetHandleMask() const override { return 0xFF; }
  static LPCWSTR GetClassName() { return L"STATIC"; }

  int selected = 0;  // 1 while the zone is in its tracker's selection
};
