/*
 * Replaces the picker's own face with a child edit lying over a child button, plus a popup
 * calendar made on demand. WindowProc answers the DTM_ messages from the edit's text and from the
 * stored range, colours and fonts, and passes the edit's commands on to the parent. Dates are read
 * and written in the locale's short date form, so the edit's text is the control's value. The
 * button opens and closes the calendar, and a choice there writes the text and notifies
 * DTN_DATETIMECHANGE.
 */
#include "player/controls/date_time_edit_ctrl.h"

#include <algorithm>

#include "platform/base/diagnostics.h"
#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/locale_dates.h"
#include "platform/ui/window/input.h"

namespace {

constexpr UINT WM_SETTINGCHANGE = 0x001A;
// Marks a calendar colour slot left at the calendar's own default; OpenCalendar applies only the
// other slots.
constexpr COLORREF kNoColor = 0xFFFFFFFF;
constexpr COLORREF kFieldColour = RGB(61, 61, 61);
// The system colours the calendar starts with: button text, active caption,
// button shadow.
constexpr COLORREF kButtonText = RGB(0, 0, 0);
constexpr COLORREF kActiveCaption = RGB(153, 180, 209);
constexpr COLORREF kButtonShadow = RGB(160, 160, 160);

}  // namespace

// Six slots in the calendar's colour index order, 0 to 5; slots 0, 3 and 4 start unset.
CDateTimeEditCtrl::CDateTimeEditCtrl()
    : m_calendarColors{kNoColor, kButtonText, kActiveCaption, kNoColor, kNoColor, kButtonShadow} {
  // This brush is returned for the children's WM_CTLCOLOR* messages and lives as long as the
  // control.
  m_brush.CreateSolidBrush(kFieldColour);
}

// The calendar goes first, then this window, and only then the children's objects, whose windows
// have already died with their parent.
CDateTimeEditCtrl::~CDateTimeEditCtrl() {
  if (m_pCalendarWnd) {
    m_pCalendarWnd->DestroyWindow();
    delete m_pCalendarWnd;
    m_pCalendarWnd = nullptr;
  }
  if (m_hWnd) DestroyWindow();
  delete m_pEdit;
  delete m_pButton;
}

BOOL CDateTimeEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  m_bCreatedByThis = true;
  return CDateTimeCtrl::Create(style, rect, parent, id);
}

BOOL CDateTimeEditCtrl::SubclassDlgItem(UINT id, CWnd* parent) {
  // Fails when the item is missing or is already this control; otherwise the template's control is
  // replaced by a new window rather than subclassed.
  CWnd* existing = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
  if (!existing || existing == this) return FALSE;
  return Recreate(existing);
}

// Makes the picker window again, from `from` (a template's control or this
// control's own window), with its parent, place, style, id, font and focus.
BOOL CDateTimeEditCtrl::Recreate(CWnd* from) {
  CWnd* parent = from->GetParent();
  // Focus and geometry are read before the old window is destroyed.
  const bool hadFocus = ::GetFocus() == from->GetSafeHwnd();
  const DWORD style = from->GetStyle();
  const DWORD exStyle = from->GetExStyle();
  const CRect rect = orvo::ui::RectInParent(from);
  const UINT id = static_cast<UINT>(from->GetDlgCtrlID());
  // The font sent to the picker (its own answer), never the edit's: the
  // edit answers its own copy, which goes with it below.
  auto font = reinterpret_cast<HFONT>(from->SendMessage(WM_GETFONT));
  // Only a rebuild of this control keeps its text; a template control's text is dropped.
  const CString text = from == this ? EditText() : CString();
  from->DestroyWindow();
  // The child windows died with the old window, so their objects are deleted here and
  // CreateChildren makes new ones in WM_CREATE.
  if (from == this) {
    delete m_pEdit;
    delete m_pButton;
    m_pEdit = nullptr;
    m_pButton = nullptr;
  }
  m_bCreatedByThis = true;
  if (!CreateEx(exStyle, L"SysDateTimePick32", nullptr, style, rect, parent, id)) return FALSE;
  // When the old window gave no font, the parent's font is used.
  if (!font && parent) font = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT));
  if (font) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (!text.IsEmpty()) SetEditText(text);
  if (hadFocus) ::SetFocus(m_hWnd);
  return TRUE;
}

BOOL CDateTimeEditCtrl::CreateChildren(DWORD style) {
  m_bCreatedByThis = true;
  // Right alignment is read from the style's low byte.
  if ((style & 0xFF) & DTS_RIGHTALIGN) m_bRightAlign = true;
  // The button is made first so that the edit lies above it: the button
  // shows only right of the edit, and a picture on it skins the control.
  m_pButton = new CDateTimeEditCtrlButton();
  DWORD buttonStyle = WS_CLIPSIBLINGS | (style & (WS_VISIBLE | WS_DISABLED));
  if (!m_pButton->Create(L"6", buttonStyle, RECT{0, 0, 0, 0}, this, kDatePickerButtonId)) return FALSE;
  m_pEdit = new CDateTimeEditCtrlEditCtrl();
  DWORD editStyle = WS_CLIPSIBLINGS | ES_CENTER | WS_VISIBLE;
  if (style & WS_DISABLED) editStyle |= WS_DISABLED;
  if (!m_pEdit->Create(editStyle, RECT{0, 0, 0, 0}, this, kDatePickerEditId)) return FALSE;
  // A bitmap or read-only state set before the children existed is applied now.
  if (m_nButtonBitmapId) SetButtonBitmap(m_nButtonBitmapId);
  if (m_bReadOnly) m_pButton->EnableWindow(FALSE);
  CRect client;
  GetClientRect(&client);
  Layout(client.Width(), client.Height());
  return TRUE;
}

void CDateTimeEditCtrl::Layout(int width, int height) {
  if (!m_pEdit || !m_pButton || width <= 0 || height <= 0) return;
  // The edit takes the width less a square of the height: 120 by 20 leaves a 100-wide edit. The
  // button spans the whole control beneath it, so only its right 20 px show.
  m_pEdit->MoveWindow(0, 0, width - height, height, TRUE);
  m_pButton->MoveWindow(0, 0, width, height, TRUE);
}

BOOL CDateTimeEditCtrl::SetButtonBitmap(UINT bitmapId) {
  m_nButtonBitmapId = bitmapId;
  // Before the children exist, the id is only stored for CreateChildren.
  if (!m_pButton) return TRUE;
  if (bitmapId == 0) {
    // SetBitmap hands back the replaced handle, which is deleted here; Detach passes the new
    // bitmap to the button.
    if (HBITMAP old = m_pButton->SetBitmap(nullptr)) DeleteObject(old);
    return TRUE;
  }
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
  if (HBITMAP old = m_pButton->SetBitmap(bitmap.Detach())) DeleteObject(old);
  return TRUE;
}

CString CDateTimeEditCtrl::EditText() const {
  CString text;
  if (m_pEdit) m_pEdit->GetWindowText(text);
  return text;
}

void CDateTimeEditCtrl::SetEditText(const CString& text) {
  if (m_pEdit) m_pEdit->SetWindowText(text.GetString());
}

std::optional<SYSTEMTIME> CDateTimeEditCtrl::TextDate(const CString& text) const {
  SYSTEMTIME date;
  if (!orvo::ui::ParseShortDate(text, &date)) return std::nullopt;
  return date;
}

bool CDateTimeEditCtrl::IsValidDate(const CString& text) const {
  // Empty text means the edit's own text is checked.
  return TextDate(text.IsEmpty() ? EditText() : text).has_value();
}

void CDateTimeEditCtrl::SendNotify(UINT code) {
  NMHDR header{};
  header.code = code;
  orvo::ui::NotifyParent(m_hWnd, &header);
}

void CDateTimeEditCtrl::NotifyDateTimeChange(const SYSTEMTIME* date) {
  NMDATETIMECHANGE change{};
  change.nmhdr.code = DTN_DATETIMECHANGE;
  if (date) {
    change.dwFlags = GDT_VALID;
    change.st = *date;
  } else if (const auto parsed = TextDate(EditText())) {
    change.dwFlags = GDT_VALID;
    change.st = *parsed;
  } else {
    change.dwFlags = static_cast<DWORD>(GDT_NONE);
  }
  orvo::ui::NotifyParent(m_hWnd, &change.nmhdr);
}

BOOL CDateTimeEditCtrl::OpenCalendar() {
  // Only one calendar exists at a time, and none can open before the edit exists.
  if (m_pCalendarWnd || !m_pEdit) return FALSE;
  m_pCalendarWnd = new CDateTimeEditCtrlCalendarWnd(this);
  if (!m_pCalendarWnd->Create(WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, RECT{0, 0, 10, 10}, this)) {
    delete m_pCalendarWnd;
    m_pCalendarWnd = nullptr;
    return FALSE;
  }
  CDateTimeEditCtrlMonthCalCtrl* calendar = m_pCalendarWnd->GetMonthCalCtrl();

  CRect popup;
  m_pCalendarWnd->GetWindowRect(&popup);
  CRect client;
  GetClientRect(&client);
  CRect edit;
  m_pEdit->GetWindowRect(&edit);
  CRect control;
  GetWindowRect(&control);
  const CPoint bottom = orvo::ui::ClientToScreenPoint(this, CPoint(0, client.bottom));
  // The popup opens below the control, at the edit's left edge, or right-aligned to the edit's
  // right edge. If it would pass the bottom of the work area, it moves up: with bottom 700, popup
  // 180, control 20 and work area 768, 880 > 768, so top becomes 700 - 200 = 500.
  int left = m_bRightAlign ? edit.right - popup.Width() : edit.left;
  int top = bottom.y;
  if (top + popup.Height() > orvo::ui::WorkArea().bottom) top -= control.Height() + popup.Height();
  m_pCalendarWnd->MoveWindow(left, top, popup.Width(), popup.Height(), TRUE);
  m_pCalendarWnd->ShowWindow(SW_SHOWNOACTIVATE);

  calendar->SetRange(m_pMinDate ? &*m_pMinDate : nullptr, m_pMaxDate ? &*m_pMaxDate : nullptr);
  // The text before opening is kept so a cancel can restore it.
  m_strTextBeforeOpening = EditText();
  // The selection starts at today, or at the date of the current text when that parses.
  SYSTEMTIME selection = orvo::ui::Today();
  if (!m_strTextBeforeOpening.IsEmpty()) {
    if (const auto date = TextDate(m_strTextBeforeOpening)) selection = *date;
  }
  // The selection is pulled into the stored range before it is set.
  if (m_pMinDate && orvo::ui::CompareDates(selection, *m_pMinDate) < 0) selection = *m_pMinDate;
  if (m_pMaxDate && orvo::ui::CompareDates(selection, *m_pMaxDate) > 0) selection = *m_pMaxDate;
  if (orvo::ui::IsValidDate(selection)) calendar->SetCurSel(selection);
  // A font or colours set while the calendar was closed are applied now.
  if (m_hCalendarFont) calendar->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hCalendarFont), TRUE);
  for (int i = 0; i < 6; ++i) {
    if (m_calendarColors[i] != kNoColor) calendar->SetColor(i, m_calendarColors[i]);
  }
  SendNotify(DTN_DROPDOWN);
  return TRUE;
}

BOOL CDateTimeEditCtrl::CloseCalendar(BOOL cancel) {
  if (!m_pCalendarWnd) return FALSE;
  CDateTimeEditCtrlCalendarWnd* popup = m_pCalendarWnd;
  // The pointer is cleared before the popup is destroyed, so a close reached again during
  // DestroyWindow finds no calendar and returns FALSE.
  m_pCalendarWnd = nullptr;
  popup->DestroyWindow();
  delete popup;
  if (m_pEdit) m_pEdit->SetFocus();
  // A cancel puts back the text from before opening and reports the date that text parses to.
  if (cancel) {
    SetEditText(m_strTextBeforeOpening);
    NotifyDateTimeChange();
  }
  SendNotify(DTN_CLOSEUP);
  return TRUE;
}

// The calendar's own notification must not destroy it: a click on a day
// closes the calendar once that notification has returned.
void CDateTimeEditCtrl::OnCalendarSelection(UINT code, const SYSTEMTIME& date) {
  SetEditText(orvo::ui::FormatShortDate(date));
  NotifyDateTimeChange(&date);
  // Other codes only update the text and notify; the calendar stays open.
  if (code == MCN_SELECT && m_pCalendarWnd) PostMessage(WM_DATEPICKER_CLOSEUP, FALSE, 0);
}

LRESULT CDateTimeEditCtrl::AnswerDayState(NMHDR* header) {
  auto* ask = reinterpret_cast<NMDAYSTATE*>(header);
  // Every day state asked for is answered with no marked days.
  for (int i = 0; ask->prgDayState && i < ask->cDayState; ++i) ask->prgDayState[i] = 0;
  return 0;
}

LRESULT CDateTimeEditCtrl::HandleCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The edit's notifications reach the parent under this control's id and window, so they seem to
  // come from the picker itself.
  if (id == kDatePickerEditId) {
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
  }
  // The button toggles the calendar.
  if (id == kDatePickerButtonId && code == BN_CLICKED) {
    if (m_pCalendarWnd) {
      CloseCalendar(FALSE);
    } else {
      OpenCalendar();
    }
    return 0;
  }
  return CDateTimeCtrl::WindowProc(WM_COMMAND, wParam, lParam);
}

LRESULT CDateTimeEditCtrl::OnSetSystemTime(WPARAM flag, const SYSTEMTIME* date) {
  // GDT_NONE clears the text; an invalid date returns 0 and leaves the text as it was.
  if (static_cast<LRESULT>(flag) == GDT_NONE) {
    SetEditText(CString());
    return 1;
  }
  if (static_cast<LRESULT>(flag) == GDT_VALID && date && orvo::ui::IsValidDate(*date)) {
    SetEditText(orvo::ui::FormatShortDate(*date));
    return 1;
  }
  return 0;
}

LRESULT CDateTimeEditCtrl::OnSetRange(WPARAM flags, const SYSTEMTIME* limits) {
  // Null limits clear both ends. Otherwise each end is kept only if its flag is set, with
  // limits[0] as the minimum and limits[1] as the maximum.
  if (!limits) {
    m_pMinDate.reset();
    m_pMaxDate.reset();
  } else {
    if (flags & GDTR_MIN) {
      m_pMinDate = limits[0];
    } else {
      m_pMinDate.reset();
    }
    if (flags & GDTR_MAX) {
      m_pMaxDate = limits[1];
    } else {
      m_pMaxDate.reset();
    }
  }
  // An open calendar takes the new range at once.
  if (m_pCalendarWnd)
    m_pCalendarWnd->GetMonthCalCtrl()->SetRange(m_pMinDate ? &*m_pMinDate : nullptr, m_pMaxDate ? &*m_pMaxDate : nullptr);
  return 1;
}

LRESULT CDateTimeEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages below reach the calendar only while the popup is open.
  CDateTimeEditCtrlMonthCalCtrl* calendar = m_pCalendarWnd ? m_pCalendarWnd->GetMonthCalCtrl() : nullptr;
  switch (message) {
    case WM_CREATE:
      // The base creation runs first; a failure of either it or the children returns -1, which
      // fails the creation.
      if (CDateTimeCtrl::WindowProc(message, wParam, lParam) == -1) return -1;
      return CreateChildren(GetStyle()) ? 0 : -1;
    case WM_DATEPICKER_RECREATE:
      return Recreate(this) ? 0 : -1;
    case WM_DATEPICKER_CLOSEUP:
      return CloseCalendar(static_cast<BOOL>(wParam));
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // Text messages go to the edit, so the control's window text is the edit's text.
      return m_pEdit ? m_pEdit->SendMessage(message, wParam, lParam) : 0;
    case WM_SETFONT:
      // The font is kept for WM_GETFONT, which answers from it directly instead of from the base.
      m_hFont = reinterpret_cast<HFONT>(wParam);
      if (m_pEdit) m_pEdit->SendMessage(WM_SETFONT, wParam, lParam);
      return CDateTimeCtrl::WindowProc(message, wParam, lParam);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_hFont);
    case WM_COMMAND:
      return HandleCommand(wParam, lParam);
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Notifications arriving here are passed on to the parent.
      if (!header) return 0;
      return orvo::ui::NotifyParent(m_hWnd, header);
    }
    case WM_SIZE:
      // The size's low and high words are the new client width and height.
      Layout(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      if (dc) {
        // The children draw white text without a background over the dark field brush.
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(255, 255, 255));
      }
      return reinterpret_cast<LRESULT>(m_brush.GetSafeHandle());
    }
    case WM_SETFOCUS:
      // Focus goes to the button when read-only; otherwise it goes to the edit, with all its text
      // selected and the caret scrolled into view.
      if (m_bReadOnly && m_pButton) {
        m_pButton->SetFocus();
      } else if (m_pEdit) {
        m_pEdit->SetFocus();
        m_pEdit->SetSel(0, -1);
        m_pEdit->SendMessage(EM_SCROLLCARET);
      }
      return 0;
    case WM_ENABLE:
      if (m_pEdit) m_pEdit->EnableWindow(static_cast<BOOL>(wParam));
      if (m_pButton) m_pButton->EnableWindow(static_cast<BOOL>(wParam));
      return 0;
    case WM_SHOWWINDOW:
      if (m_pButton) m_pButton->ShowWindow(wParam ? SW_SHOW : SW_HIDE);
      return 0;
    case WM_CANCELMODE:
      CloseCalendar(FALSE);
      return 0;
    case WM_SETTINGCHANGE:
      // A change to the regional settings makes the edit read its date separator again.
      if (lParam && CString(reinterpret_cast<LPCWSTR>(lParam)).CompareNoCase(L"intl") == 0)
        CDateTimeEditCtrlEditCtrl::ReadSeparatorAgain();
      return 0;
    case DTM_GETSYSTEMTIME: {
      const CString text = EditText();
      // Empty text reports GDT_NONE, and text that does not parse reports GDT_ERROR without
      // touching the output.
      if (text.IsEmpty()) return GDT_NONE;
      const auto date = TextDate(text);
      if (!date) return GDT_ERROR;
      if (lParam) *reinterpret_cast<SYSTEMTIME*>(lParam) = *date;
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME:
      return OnSetSystemTime(wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_GETRANGE: {
      auto* limits = reinterpret_cast<SYSTEMTIME*>(lParam);
      // The flags report which limits are stored, and the array is filled only where one is.
      LRESULT flags = 0;
      if (m_pMinDate) {
        flags |= GDTR_MIN;
        if (limits) limits[0] = *m_pMinDate;
      }
      if (m_pMaxDate) {
        flags |= GDTR_MAX;
        if (limits) limits[1] = *m_pMaxDate;
      }
      return flags;
    }
    case DTM_SETRANGE:
      return OnSetRange(wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_SETMCCOLOR: {
      // Slots are 0 to 5. The colour is stored for the next opening; with the calendar open, the
      // calendar's own previous colour is returned instead of the stored one.
      if (wParam > 5) return -1;
      const COLORREF previous = m_calendarColors[wParam];
      m_calendarColors[wParam] = static_cast<COLORREF>(lParam);
      if (calendar) return calendar->SendMessage(MCM_SETCOLOR, wParam, lParam);
      return static_cast<LRESULT>(previous);
    }
    case DTM_GETMCCOLOR:
      if (wParam > 5) return -1;
      return calendar ? calendar->SendMessage(MCM_GETCOLOR, wParam, 0) : static_cast<LRESULT>(m_calendarColors[wParam]);
    case DTM_GETMONTHCAL:
      return reinterpret_cast<LRESULT>(calendar ? calendar->GetSafeHwnd() : nullptr);
    case DTM_SETMCFONT:
      m_hCalendarFont = reinterpret_cast<HFONT>(wParam);
      // With no calendar open, the font is only stored.
      if (!calendar) return 0;
      calendar->SendMessage(WM_SETFONT, wParam, lParam);
      return CDateTimeCtrl::WindowProc(message, wParam, lParam);
    case DTM_GETMCFONT:
      return calendar ? calendar->SendMessage(WM_GETFONT) : reinterpret_cast<LRESULT>(m_hCalendarFont);
    case DTM_SETFORMATW:
      // Formats other than the locale's short date are not offered; the
      // caller learns it from the answer instead of an exception thrown
      // through the message loop.
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"CDateTimeEditCtrl",
                               L"DTM_SETFORMAT is not supported");
      return 0;
    case WM_DESTROY:
      // The calendar popup is destroyed before this window goes away.
      if (m_pCalendarWnd) {
        m_pCalendarWnd->DestroyWindow();
        delete m_pCalendarWnd;
        m_pCalendarWnd = nullptr;
      }
      break;
    default:
      break;
  }
  return CDateTimeCtrl::WindowProc(message, wParam, lParam);
}

void CDateTimeEditCtrl::SetReadOnly(bool readOnly) {
  // The edit becomes read-only and both children take the read-only look; the button's enabled
  // state is left as it is.
  m_bReadOnly = readOnly;
  if (m_pEdit) {
    m_pEdit->SetReadOnly(readOnly);
    m_pEdit->m_bReadOnlyLook = readOnly;
  }
  if (m_pButton) m_pButton->m_bReadOnly = readOnly;
}

// These forward to the edit's fields and do nothing, or answer false or empty, until the children
// exist.
void CDateTimeEditCtrl::SetCharFilter(bool on) {
  if (m_pEdit) m_pEdit->m_bCharFilter = on;
}
bool CDateTimeEditCtrl::GetCharFilter() const { return m_pEdit && m_pEdit->m_bCharFilter; }
void CDateTimeEditCtrl::SetAllowedChars(const CString& chars) {
  if (m_pEdit) m_pEdit->m_strAllowedChars = chars;
}
CString CDateTimeEditCtrl::GetAllowedChars() const { return m_pEdit ? m_pEdit->m_strAllowedChars : CString(); }
void CDateTimeEditCtrl::SetArrowStepping(bool on) {
  if (m_pEdit) m_pEdit->m_bArrowStepping = on;
}
bool CDateTimeEditCtrl::GetArrowStepping() const { return m_pEdit && m_pEdit->m_bArrowStepping; }
void CDateTimeEditCtrl::EnableButton(bool enable) {
  if (m_pButton) m_pButton->EnableWindow(enable);
}
