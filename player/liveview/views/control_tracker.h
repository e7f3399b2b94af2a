// The privacy-mask editor of the H.264 view: the zones (CControlRect, at
// most three drawn with the rubber band), the selection, and the mouse.
//
// A left press selects (Ctrl toggles, Shift adds), starts moving the
// selection (inside a zone), resizing one zone (its handles) or a rubber
// band (empty space); the view passes the pointer's moves and the release
// on, and the release completes the move, the resize or the new zone. A
// right click deletes the zones under the point, each after a yes/no
// question. UI thread only; the tracker owns its zones.
#pragma once

#include <vector>

#include "platform/ui/rect_tracker.h"
#include "player/liveview/views/control_rect.h"

constexpr int MAX_PRIVACY_ZONES = 3;

class CControlTracker : public CRectTracker {
 public:
  CControlTracker() = default;
  ~CControlTracker() override;
  CControlTracker(const CControlTracker&) = delete;
  CControlTracker& operator=(const CControlTracker&) = delete;

  // The view the zones live in (null: none).
  void SetParentWindow(CWnd* parent);
  // Takes ownership of a created zone; the newest zone's window is on top.
  void AddZone(CControlRect* zone);
  // Destroys every zone (the selection and any tracking go with them).
  void RemoveAllZones();

  // A left press (client point, MK_ flags): 1 when a zone was hit.
  int OnLButtonDown(CPoint point, UINT flags);
  // The pointer moved while the button is down.
  void OnMouseMove(CPoint point);
  // The release: completes the move, resize or rubber band.
  void OnLButtonUp(CPoint point);
  // Ends tracking without its result (the capture was lost).
  void CancelTracking();
  bool IsTrackingZones() const;

  // The frames and handles of the selected zones, and the rubber band or
  // the moving selection's frame while tracking.
  void Draw(CDC* dc) const;
  // Offers every zone under the point for deletion, asking yes or no each.
  void DeleteZoneAt(int x, int y);

  BOOL IsSelected(const CControlRect* zone) const;
  // 1 when the zone was added (not already selected).
  int Select(CControlRect* zone);
  // 1 when the zone was removed.
  int Deselect(CControlRect* zone);
  // The number of zones that were selected.
  int ClearSelection();
  // The union of the selected zones' rectangles (the selection must not be
  // empty).
  CRect GetSelectionBounds() const;
  // Adds without the duplicate test; toggles.
  void AddToSelection(CControlRect* zone);
  void ToggleSelection(CControlRect* zone);
  // 1 when a zone, in list order, set the pointer for that hit-test code.
  BOOL SetCursor(UINT hitTest) const;

  int GetZoneCount() const { return static_cast<int>(zones_.size()); }
  // Zone `index` in creation order; null out of range.
  CControlRect* GetZone(int index) const;
  const std::vector<CControlRect*>& Selection() const { return selection_; }

 private:
  enum class Tracking { None, Move, Resize, RubberBand };
  void InvalidateParent() const;
  void FinishMove();
  void FinishRubberBand(BOOL moved);

  CWnd* parent_ = nullptr;
  std::vector<CControlRect*> zones_;      // owned, in creation order
  std::vector<CControlRect*> selection_;  // in selection order
  CRect parentRect_;                      // only its size is used
  Tracking tracking_ = Tracking::None;
  CControlRect* resizing_ = nullptr;
  CRect moveStart_;  // the selection's bounds at the press of a move
};
