/*
 * Owns the privacy zones and the selection, and turns the view's press, moves and release into one
 * of three drags recorded in tracking_. A move drags the tracker's own rectangle around the
 * selection's bounds, a resize drags one zone's own tracker, and a rubber band drags the tracker's
 * rectangle from empty space. The release applies the result: the moved zones are clamped to the
 * parent's size, the resized zone's window follows it, or a new zone is added up to
 * MAX_PRIVACY_ZONES. Each zone's `selected` flag mirrors its membership in selection_, which is
 * how Draw finds the zones to frame.
 */
#include "player/liveview/views/control_tracker.h"

#include <algorithm>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/wnd.h"

CControlTracker::~CControlTracker() { RemoveAllZones(); }

void CControlTracker::RemoveAllZones() {
  // A resize is cancelled first because resizing_ points at a zone that is about to be deleted; a
  // move or band keeps running but, with the selection cleared, moves nothing on release.
  if (tracking_ == Tracking::Resize) CancelTracking();
  ClearSelection();
  for (CControlRect* zone : zones_) {
    zone->DestroyWindow();
    delete zone;
  }
  zones_.clear();
}

void CControlTracker::SetParentWindow(CWnd* parent) {
  parent_ = parent;
  // Reset first, so a null parent leaves a 0×0 size. The rectangle is in screen coordinates, but
  // only its width and height are used.
  parentRect_ = CRect();
  if (parent) parent->GetWindowRect(&parentRect_);
}

void CControlTracker::AddZone(CControlRect* zone) {
  zones_.push_back(zone);
  // A window made later lies above those made before, so the new zone is
  // already on top; every zone's window shows.
  for (CControlRect* z : zones_)
    if (z->GetSafeHwnd()) z->ShowWindow(SW_SHOW);
}

CControlRect* CControlTracker::GetZone(int index) const {
  return index >= 0 && index < GetZoneCount() ? zones_[static_cast<size_t>(index)] : nullptr;
}

void CControlTracker::InvalidateParent() const {
  if (parent_ && parent_->GetSafeHwnd()) parent_->Invalidate(TRUE);
}

int CControlTracker::OnLButtonDown(CPoint point, UINT flags) {
  // A press that comes while a drag is still recorded drops that drag without its result.
  if (IsTrackingZones()) CancelTracking();
  CControlRect* hitZone = nullptr;
  int hit = hitNothing;
  // Zones are tested in creation order, so where zones overlap the oldest one takes the press,
  // even though the newest window lies on top.
  for (CControlRect* zone : zones_) {
    hit = zone->HitTest(point);
    if (hit != hitNothing) {
      hitZone = zone;
      break;
    }
  }
  if (hitZone) {
    // Ctrl toggles and Shift adds without starting any drag.
    if (flags & MK_CONTROL) {
      if (IsSelected(hitZone))
        Deselect(hitZone);
      else
        Select(hitZone);
    } else if (flags & MK_SHIFT) {
      Select(hitZone);
    } else {
      // A plain press on an unselected zone makes it the only selection; a press on an already
      // selected zone keeps the whole selection, so all of it moves.
      if (!IsSelected(hitZone)) ClearSelection();
      Select(hitZone);
      if (hit == hitMiddle) {
        // The tracker's own rectangle becomes the selection's bounds, and moveStart_ keeps them so
        // FinishMove can work out how far the drag went.
        m_rect = GetSelectionBounds();
        moveStart_ = m_rect;
        Track(parent_, point, FALSE, nullptr);
        tracking_ = Tracking::Move;
      } else {
        // A handle press resizes only that zone, through its own tracker.
        hitZone->Track(parent_, point, FALSE, nullptr);
        resizing_ = hitZone;
        tracking_ = Tracking::Resize;
      }
    }
    InvalidateParent();
    return 1;
  }
  // A Ctrl or Shift press on empty space changes nothing and keeps the selection.
  if (flags & (MK_SHIFT | MK_CONTROL)) return 0;
  ClearSelection();
  TrackRubberBand(parent_, point, TRUE);
  tracking_ = Tracking::RubberBand;
  InvalidateParent();
  return 0;
}

void CControlTracker::OnMouseMove(CPoint point) {
  switch (tracking_) {
    case Tracking::None: return;
    // resizing_ is set only together with Tracking::Resize.
    case Tracking::Resize: resizing_->TrackMove(point); break;
    case Tracking::Move:
    case Tracking::RubberBand: TrackMove(point); break;
  }
  InvalidateParent();
}

void CControlTracker::OnLButtonUp(CPoint point) {
  const Tracking tracking = tracking_;
  // tracking_ is already None when the repaint requested below runs, so Draw no longer shows the
  // band or the move frame.
  tracking_ = Tracking::None;
  switch (tracking) {
    case Tracking::None: return;
    case Tracking::Resize:
      // Only the zone under the press changes; nothing is clamped.
      resizing_->EndTrack(point);
      resizing_ = nullptr;
      break;
    case Tracking::Move:
      TrackEnd(point);
      FinishMove();
      break;
    // TrackEnd's result tells FinishRubberBand whether the pointer moved at all.
    case Tracking::RubberBand: FinishRubberBand(TrackEnd(point)); break;
  }
  InvalidateParent();
}

void CControlTracker::CancelTracking() {
  // Each drag is cancelled on the tracker that started it: the zone's own tracker for a resize,
  // this one otherwise.
  if (tracking_ == Tracking::Resize)
    resizing_->TrackCancel();
  else
    TrackCancel();
  tracking_ = Tracking::None;
  resizing_ = nullptr;
  InvalidateParent();
}

bool CControlTracker::IsTrackingZones() const { return tracking_ != Tracking::None; }

void CControlTracker::FinishMove() {
  // Each zone stays inside the parent's size; a clamp made for one zone
  // holds for the zones after it in the selection.
  int dx = moveStart_.left - m_rect.left, dy = moveStart_.top - m_rect.top;
  const int width = parentRect_.Width(), height = parentRect_.Height();
  for (CControlRect* zone : selection_) {
    const CRect r = zone->m_rect;
    if (r.left - dx < 0) dx = r.left;
    if (r.top - dy < 0) dy = r.top;
    if (r.right - dx > width) dx = r.right - width;
    if (r.bottom - dy > height) dy = r.bottom - height;
    zone->SetRect(r.left - dx, r.top - dy, r.right - dx, r.bottom - dy);
  }
}

void CControlTracker::FinishRubberBand(BOOL moved) {
  // A band dragged up or left has right < left, which is why it is normalized before the emptiness
  // test.
  m_rect = NormalizedRect(m_rect);
  // A click without a drag, or a band without area, makes no zone.
  if (!moved || m_rect.IsRectEmpty() || GetZoneCount() >= MAX_PRIVACY_ZONES || !parent_) return;
  auto* zone = new CControlRect;
  // The new zone's window is a child of the parent, placed on the band; AddZone then takes
  // ownership.
  zone->Create(parent_, m_rect);
  AddZone(zone);
}

void CControlTracker::Draw(CDC* dc) const {
  for (const CControlRect* zone : zones_)
    if (zone->selected) zone->CRectTracker::Draw(dc);
  if (tracking_ == Tracking::Move || tracking_ == Tracking::RubberBand) {
    // During a move m_rect is the moving selection bounds, and during a band it is the band;
    // either may have been dragged up or left.
    const CRect band = NormalizedRect(m_rect);
    dc->DrawFocusRect(&band);
  }
}

void CControlTracker::DeleteZoneAt(int x, int y) {
  const CPoint point(x, y);
  // i advances only when a zone is kept, because erase shifts the next zone into slot i. Each zone
  // containing the point gets its own question.
  for (size_t i = 0; i < zones_.size();) {
    CControlRect* zone = zones_[i];
    if (!zone->m_rect.PtInRect(point) ||
        MessageBoxW(parent_ ? parent_->GetSafeHwnd() : nullptr,
                    L"Do you really want to delete this privacy mask zone?", L"", MB_YESNO) != IDYES) {
      ++i;
      continue;
    }
    // A deleted zone leaves the selection too.
    if (resizing_ == zone) CancelTracking();
    Deselect(zone);
    zone->DestroyWindow();
    delete zone;
    zones_.erase(zones_.begin() + static_cast<std::ptrdiff_t>(i));
    InvalidateParent();
  }
}

BOOL CControlTracker::IsSelected(const CControlRect* zone) const {
  return std::find(selection_.begin(), selection_.end(), zone) != selection_.end();
}

int CControlTracker::Select(CControlRect* zone) {
  if (IsSelected(zone)) return 0;
  AddToSelection(zone);
  return 1;
}

int CControlTracker::Deselect(CControlRect* zone) {
  const auto it = std::find(selection_.begin(), selection_.end(), zone);
  if (it == selection_.end()) return 0;
  selection_.erase(it);
  zone->selected = 0;
  return 1;
}

int CControlTracker::ClearSelection() {
  const int count = static_cast<int>(selection_.size());
  for (CControlRect* zone : selection_) zone->selected = 0;
  selection_.clear();
  return count;
}

CRect CControlTracker::GetSelectionBounds() const {
  // Starting from the first zone, each edge widens: zones 10,10,50,50 and 40,20,90,60 give
  // 10,10,90,60.
  CRect bounds = selection_.front()->m_rect;
  for (const CControlRect* zone : selection_) {
    bounds.left = std::min(bounds.left, zone->m_rect.left);
    bounds.top = std::min(bounds.top, zone->m_rect.top);
    bounds.right = std::max(bounds.right, zone->m_rect.right);
    bounds.bottom = std::max(bounds.bottom, zone->m_rect.bottom);
  }
  return bounds;
}

void CControlTracker::AddToSelection(CControlRect* zone) {
  selection_.push_back(zone);
  zone->selected = 1;
}

void CControlTracker::ToggleSelection(CControlRect* zone) {
  // Deselect returns 0 when the zone was not selected, and then the zone is added.
  if (!Deselect(zone)) AddToSelection(zone);
}

BOOL CControlTracker::SetCursor(UINT hitTest) const {
  for (const CControlRect* zone : zones_)
    if (zone->CRectTracker::SetCursor(parent_, hitTest)) return TRUE;
  return FALSE;
}
