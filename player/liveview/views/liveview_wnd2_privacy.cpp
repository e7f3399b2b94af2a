// The camera's privacy zones on the H.264 view: read from the camera as up
// to three rectangles given by their x, y, width and height texts, shown
// and edited as zones of the view's tracker while privacy masks are edited,
// and reported as "x,y,width,height;" each.
#include <algorithm>
#include <cstdint>

#include "platform/base/textconv.h"
#include "platform/ui/gdi/dc.h"
#include "player/core/parsers/text_helpers.h"
#include "player/liveview/views/liveview_wnd2.h"

namespace {

LONG ClampedEdge(int64_t edge, LONG limit) { return static_cast<LONG>(std::clamp<int64_t>(edge, 0, limit)); }

}  // namespace

void CLiveviewWnd2::ReadPrivacyMasks(const char* text) {
  const CString reply = orvo::platform::NarrowToWide(text).c_str();
  static const wchar_t* const kKeys[4] = {L"pm_m%d_xpos_t=", L"pm_m%d_ypos_t=", L"pm_m%d_width_t=",
                                          L"pm_m%d_height_t="};
  for (int zone = 0; zone < kPrivacyZoneCount; ++zone)
    for (int value = 0; value < 4; ++value) {
      CString key;
      key.Format(kKeys[value], zone);
      m_privacyValues[zone][value] = GetReplyValue(key.GetString(), reply.GetString());
    }
  BuildPrivacyMaskZones();
}

void CLiveviewWnd2::BuildPrivacyMaskZones() {
  // The masks are asked for at every start and resume: each answer stands
  // for the camera's whole set, so it replaces the zones of the one before
  // instead of adding a second copy of them.
  m_tracker.RemoveAllZones();
  CRect view;
  GetClientRect(&view);
  for (const auto& values : m_privacyValues) {
    int64_t number[4];
    for (int i = 0; i < 4; ++i) number[i] = LeadingInteger(std::wstring_view(values[i].GetString()));
    if (number[2] == 0 || number[3] == 0) continue;
    // The camera's numbers may be anything up to the integer limits: the
    // edges are added in 64 bits and cut to the view, so a zone never wraps
    // around or reaches outside the picture it hides.
    const CRect zoneRect(ClampedEdge(number[0], view.right), ClampedEdge(number[1], view.bottom),
                         ClampedEdge(number[0] + number[2], view.right),
                         ClampedEdge(number[1] + number[3], view.bottom));
    if (zoneRect.IsRectEmpty()) {
      Diagnostic(orvo::platform::DiagLevel::kWarning,
                 L"H.264 view: a privacy zone of the camera lies outside the view");
      continue;
    }
    auto* zone = new CControlRect;
    zone->Create(this, zoneRect);
    m_tracker.AddZone(zone);
  }
  Invalidate();
}

std::vector<CRect> CLiveviewWnd2::PrivacyZones() const {
  std::vector<CRect> zones;
  for (int i = 0; i < m_tracker.GetZoneCount(); ++i) zones.push_back(m_tracker.GetZone(i)->m_rect);
  return zones;
}

CString CLiveviewWnd2::GetPrivacyMaskText() {
  CString text;
  for (const CRect& zone : PrivacyZones())
    text.AppendFormat(L"%d,%d,%d,%d;", zone.left, zone.top, zone.Width(), zone.Height());
  return text;
}

void CLiveviewWnd2::DrawPrivacyZones(CDC& dc) { m_tracker.Draw(&dc); }
