// The camera's privacy zones as the H.264 view reads them: up to three
// rectangles given by their x, y, width and height texts.
#include "platform/base/textconv.h"
#include "player/core/parsers/text_helpers.h"
#include "player/liveview/views/liveview_wnd2.h"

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
  m_privacyZones.clear();
  for (const auto& values : m_privacyValues) {
    int number[4];
    for (int i = 0; i < 4; ++i) number[i] = LeadingInteger(std::wstring_view(values[i].GetString()));
    if (number[2] == 0 || number[3] == 0) continue;
    m_privacyZones.emplace_back(number[0], number[1], number[0] + number[2], number[1] + number[3]);
  }
  Invalidate();
}

CString CLiveviewWnd2::GetPrivacyMaskText() {
  CString text;
  for (const CRect& zone : m_privacyZones) text.AppendFormat(L"%d,%d,%d,%d;", zone.left, zone.top, zone.Width(), zone.Height());
  return text;
}
