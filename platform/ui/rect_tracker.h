// CRectTracker: a rectangle in a window's client area with eight resize
// handles, which the mouse moves and resizes, and the rubber band that
// draws a new rectangle.
//
// Tracking is a press/move/release state machine, not a nested loop: Track
// or TrackRubberBand starts it at the press and captures the mouse for the
// window, TrackMove follows each pointer move, TrackEnd ends it at the
// release and gives the capture back. The window passes its mouse messages
// on; tests drive the same three steps. UI thread only.
#pragma once

#include "platform/base/wintypes.h"

class CDC;
class CWnd;

// `rect` with left and right, top and bottom swapped where they are
// reversed.
CRect NormalizedRect(const RECT& rect);

constexpr UINT HTCLIENT = 1;

class CRectTracker {
 public:
  enum StyleFlags {
    solidLine = 1,
    dottedLine = 2,
    hatchedBorder = 4,
    resizeInside = 8,
    resizeOutside = 16,
    hatchInside = 32,
  };
  // Hit codes: the corner and side handles, the inside, or nothing.
  enum TrackerHit {
    hitNothing = -1,
    hitTopLeft = 0,
    hitTopRight = 1,
    hitBottomRight = 2,
    hitBottomLeft = 3,
    hitTop = 4,
    hitRight = 5,
    hitBottom = 6,
    hitLeft = 7,
    hitMiddle = 8,
  };

  CRectTracker() = default;
  CRectTracker(LPCRECT rect, UINT style);
  virtual ~CRectTracker() = default;

  CRect m_rect;          // in the window's client coordinates
  UINT m_nStyle = 0;
  int m_nHandleSize = 4;  // pixels
  CSize m_sizeMin{1, 1};  // the smallest size a resize leaves without inversion

  // Which handles are offered, bit n for hit code n: with a resize style,
  // the corners always and the side handles when that side is longer than
  // three handles; none without one.
  virtual UINT GetHandleMask() const;
  // The handle rectangle of hit code 0 to 7 (inside or outside the frame by
  // the style).
  CRect HandleRect(int hit) const;
  // The rectangle with its outside handles.
  void GetTrueRect(LPRECT rect) const;
  // A handle of the mask (0 to 7), the inside (hitMiddle) or hitNothing.
  int HitTest(CPoint point) const;

  // The frame (solid or dotted, just outside the rectangle) and the
  // handles, in black.
  void Draw(CDC* dc) const;
  // With `hitTest` HTCLIENT and the pointer over a handle or the inside of
  // the rectangle, gives `wnd` the matching resize or move pointer; TRUE
  // when it did.
  BOOL SetCursor(CWnd* wnd, UINT hitTest) const;

  // Starts moving (the inside) or resizing (a handle) at the press; FALSE
  // when the point hits neither. Without inversion a resized edge stops
  // m_sizeMin short of the opposite one.
  BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
  // Starts a rubber band at the press: the rectangle is the point and
  // follows the pointer with its bottom-right corner.
  BOOL TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert = TRUE);
  // The pointer moved while tracking.
  void TrackMove(CPoint point);
  // The release: ends tracking at `point`; TRUE when the pointer moved
  // since the press (a click without a drag gives FALSE).
  BOOL TrackEnd(CPoint point);
  // Ends tracking with the rectangle as it was at the press.
  void TrackCancel();
  BOOL IsTracking() const { return trackHit_ != hitNothing; }
  // The hit being tracked (hitBottomRight for a rubber band).
  int TrackingHit() const { return trackHit_; }

 private:
  void Start(CWnd* wnd, CPoint point, int hit, BOOL allowInvert);

  int trackHit_ = hitNothing;
  bool allowInvert_ = false;
  bool moved_ = false;
  CPoint pressPoint_;
  CRect pressRect_;
  CWnd* captured_ = nullptr;
};
