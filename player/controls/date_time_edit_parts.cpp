/*
 * Carries out the children of the date picker. The edit filters typed characters, steps the date
 * field under the caret on Up and Down, and after each change asks the owning CDateTimeEditCtrl to
 * send DTN_DATETIMECHANGE. The button hands focus back after a click. The popup is a top-level
 * window that builds the month calendar on WM_CREATE and passes the calendar's selection and
 * day-state notifications to the owner. While the popup is open, the calendar holds the mouse
 * capture, so a press outside it posts WM_DATEPICKER_CLOSEUP to the owner; losing application
 * activation and Escape or Return lead to that message too.
 */
#include "player/controls/date_time_edit_parts.h"

#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/locale_dates.h"
#include "platform/ui/message_beep.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/virtual_keys.h"
#include "player/controls/date_field_step.h"
#include "player/controls/date_time_edit_ctrl.h"

namespace {

// Defined here with their Win32 values for the calendar's capture handling below.
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_MENUSELECT = 0x011F;

// `max` counts characters without the terminator, so the buffer has one more. GetLocaleInfoW
// returns 0 on failure, and the result is then an empty string; callers fall back to '/' when the
// separator is empty.
CString LocaleValue(LCTYPE type, int max) {
  std::wstring buffer(static_cast<size_t>(max) + 1, L'\0');
  const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer.data(), max + 1);
  return n > 0 ? CString(buffer.c_str()) : CString();
}

}  // namespace

// ---- edit ----

CString& CDateTimeEditCtrlEditCtrl::DateSeparator() {
  // A function-local static, read once by the first call and shared by every edit after that.
  static CString separator = LocaleValue(LOCALE_SDATE, 4);
  return separator;
}

CString& CDateTimeEditCtrlEditCtrl::ShortDatePattern() {
  static CString pattern = LocaleValue(LOCALE_SSHORTDATE, 80);
  return pattern;
}

// Only the separator is read again; the short-date pattern keeps the value read by the first call.
void CDateTimeEditCtrlEditCtrl::ReadSeparatorAgain() { DateSeparator() = LocaleValue(LOCALE_SDATE, 4); }

// Touching both statics here makes the first edit created load the locale values.
CDateTimeEditCtrlEditCtrl::CDateTimeEditCtrlEditCtrl() {
  DateSeparator();
  ShortDatePattern();
}

CDateTimeEditCtrl* CDateTimeEditCtrlEditCtrl::Control() const {
  // Null when the edit's parent is not a CDateTimeEditCtrl, so every caller checks the result
  // before use.
  return dynamic_cast<CDateTimeEditCtrl*>(GetParent());
}

BOOL DatePickerPreTranslate(CWnd* child, MSG* msg) {
  auto* control = dynamic_cast<CDateTimeEditCtrl*>(child->GetParent());
  if (!control || msg->message != WM_KEYDOWN) return FALSE;
  // The wParam of the close message is the cancel flag: TRUE for Escape, FALSE for Return.
  if (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) {
    // Consumed only when it closed an open calendar; else the dialog gets it.
    return control->SendMessage(WM_DATEPICKER_CLOSEUP, msg->wParam == VK_ESCAPE, 0) != 0;
  }
  // F4 is posted as a BN_CLICKED from the button, so it takes the same path as a mouse click. The
  // key is not consumed and goes on to normal handling.
  if (msg->wParam == VK_F4 && control->GetButton()) {
    control->PostMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(control->GetButton()->GetSafeHwnd()));
  }
  return FALSE;
}

BOOL CDateTimeEditCtrlEditCtrl::PreTranslateMessage(MSG* msg) {
  if (DatePickerPreTranslate(this, msg)) return TRUE;
  return CEdit::PreTranslateMessage(msg);
}

// Steps the date field at the caret: StepDateField works out the new text and the field's bounds,
// and the field is replaced in the edit. If the result falls outside the owner's range, the whole
// text is set to the bound that was crossed.
void CDateTimeEditCtrlEditCtrl::Step(bool up) {
  CDateTimeEditCtrl* control = Control();
  CString text;
  GetWindowText(text);
  int start = 0;
  int end = 0;
  GetSel(start, end);
  // The separators passed to the stepper are the non-digit characters of m_strAllowedChars when
  // that set is given. Otherwise they are the first character of the locale separator, or '/' when
  // it is empty. For example, allowed "0123456789.-" gives ".-".
  std::wstring separators(1, DateSeparator().IsEmpty() ? L'/' : DateSeparator().GetString()[0]);
  if (!m_strAllowedChars.IsEmpty()) {
    separators.clear();
    for (const wchar_t* c = m_strAllowedChars.GetString(); *c; ++c) {
      if (*c < L'0' || *c > L'9') separators += *c;
    }
  }
  const wchar_t patternSeparator = DateSeparator().IsEmpty() ? L'/' : DateSeparator().GetString()[0];
  const orvo::controls::DateFieldStep step =
      orvo::controls::StepDateField(text.GetString(), end, up, separators, ShortDatePattern().GetString(),
                                    patternSeparator);
  // ReplaceSel without undo, so each step does not add an entry to the edit's undo history.
  SetSel(step.fieldStart, step.replacedEnd);
  ReplaceSel(step.value.c_str(), FALSE);
  bool limited = false;
  if (control) {
    // The range check reads step.text, the full text after the step, rather than reading the
    // window again.
    const std::optional<SYSTEMTIME> date = control->TextDate(CString(step.text.c_str()));
    const auto& low = control->RangeMin();
    const auto& high = control->RangeMax();
    if (date && low && orvo::ui::CompareDates(*date, *low) < 0) {
      SetWindowText(orvo::ui::FormatShortDate(*low).GetString());
      limited = true;
    } else if (date && high && orvo::ui::CompareDates(*date, *high) > 0) {
      SetWindowText(orvo::ui::FormatShortDate(*high).GetString());
      limited = true;
    }
  }
  // After clamping, the field bounds from the stepper may not match the bound's text, so the caret
  // selection from before the step is put back. Otherwise the stepped field stays selected, so
  // repeated presses keep working on it.
  if (limited) {
    SetSel(start, end);
  } else {
    SetSel(step.fieldStart, step.fieldEnd);
  }
  if (control) control->NotifyDateTimeChange();
}

LRESULT CDateTimeEditCtrlEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if ((wParam == VK_UP || wParam == VK_DOWN) && m_bArrowStepping) {
        Step(wParam == VK_UP);
        return 0;
      }
      break;
    case WM_CHAR: {
      const auto ch = static_cast<wchar_t>(wParam);
      if (ch < 0x20) {
        // Control characters (Backspace, Ctrl+X, Tab...) are the edit's own
        // to carry out; the notification follows what they did.
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (CDateTimeEditCtrl* control = Control()) control->NotifyDateTimeChange();
        return result;
      }
      // With no allowed set, only digits and the first character of the locale separator pass.
      // With a set, exactly its characters pass. A rejected character beeps and is swallowed
      // before the edit sees it.
      if (m_bCharFilter && ch >= 0x20) {
        const bool allowed = m_strAllowedChars.IsEmpty()
                                 ? (ch >= L'0' && ch <= L'9') || (!DateSeparator().IsEmpty() && ch == DateSeparator().GetString()[0])
                                 : std::wstring(m_strAllowedChars.GetString()).find(ch) != std::wstring::npos;
        if (!allowed) {
          MessageBeep(MB_ICONEXCLAMATION);
          return 0;
        }
      }
      // The character goes into the text here, so the notification that
      // follows carries the new text.
      const wchar_t typed[2] = {ch, L'\0'};
      // The accepted character is inserted by hand with undo enabled, and 0 is returned, so CEdit
      // never handles this WM_CHAR.
      ReplaceSel(typed, TRUE);
      if (CDateTimeEditCtrl* control = Control()) control->NotifyDateTimeChange();
      return 0;
    }
    case WM_GETDLGCODE:
      // The read-only look reports the edit to the dialog manager as a static control.
      if (m_bReadOnlyLook) return DLGC_STATIC;
      break;
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// ---- drop button ----

void CDateTimeEditCtrlButton::DrawItem(LPDRAWITEMSTRUCT) {
  // Owner-drawn only with a theme, which this system has not.
}

void CDateTimeEditCtrlButton::DrawCaption(CDC* dc, const CRect& face, const CString&) {
  // The caption "6" in Marlett is a downward arrow; the edit covers the
  // button but for its right end, so the arrow goes there.
  const int side = face.Height() + 2;
  // The arrow is centred in a square as wide as the face is tall plus two, placed against the
  // face's right edge. Its four rows are 7, 5, 3 and 1 pixels wide, each one pixel lower and one
  // pixel further right.
  const CPoint centre(face.right + 1 - side / 2, face.top + face.Height() / 2);
  for (int row = 0; row < 4; ++row)
    dc->FillSolidRect(centre.x - 3 + row, centre.y - 2 + row, 7 - 2 * row, 1, RGB(0, 0, 0));
}

LRESULT CDateTimeEditCtrlButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = dynamic_cast<CDateTimeEditCtrl*>(GetParent());
  // The focus is recorded on press only when restoring is asked for and the button is not
  // read-only. A null record on release falls through to focusing the control.
  if (message == WM_LBUTTONDOWN && m_bRestoreFocus && !m_bReadOnly) m_pWndLastFocus = CWnd::GetFocus();
  const LRESULT result = CButton::WindowProc(message, wParam, lParam);
  // Handling the click inside CButton::WindowProc can destroy the button, so the handle is checked
  // before anything else is done.
  if (message == WM_LBUTTONUP && IsWindow(m_hWnd)) {
    CWnd* back = m_pWndLastFocus;
    m_pWndLastFocus = nullptr;
    if (back && IsWindow(back->GetSafeHwnd())) {
      back->SetFocus();
    } else if (control && !control->IsCalendarOpen()) {
      control->SetFocus();
    }
  }
  return result;
}

// ---- month calendar ----

LRESULT CDateTimeEditCtrlMonthCalCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      // A down message matching m_nPassThroughDown is let through once without the outside test,
      // and the field is cleared.
      if (m_nPassThroughDown == message) {
        m_nPassThroughDown = 0;
        break;
      }
      CRect client;
      GetClientRect(&client);
      // Because the calendar holds the capture, presses anywhere on screen arrive here. A press
      // outside the client area releases the capture and is swallowed.
      if (!client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
        ReleaseCapture();
        // The owner closes the calendar once this press is done with.
        if (m_hOwnerControl) PostMessageW(m_hOwnerControl, WM_DATEPICKER_CLOSEUP, FALSE, 0);
        return 0;
      }
      ::SetCapture(m_hWnd);
      break;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
      ::SetCapture(m_hWnd);
      break;
    case WM_PARENTNOTIFY:
      // When a child of the calendar is destroyed, the capture is taken back.
      if (LOWORD(wParam) == WM_DESTROY) ::SetCapture(m_hWnd);
      break;
    case WM_MENUSELECT:
      // These values mean a menu has closed, so the capture is taken back and any pending
      // pass-through is cleared.
      if (HIWORD(wParam) == 0xFFFF && lParam == 0) {
        ::SetCapture(m_hWnd);
        m_nPassThroughDown = 0;
      }
      break;
    default:
      break;
  }
  return CMonthCalCtrl::WindowProc(message, wParam, lParam);
}

// ---- popup ----

CDateTimeEditCtrlCalendarWnd::CDateTimeEditCtrlCalendarWnd(CDateTimeEditCtrl* owner, DWORD calendarStyle)
    : m_pOwner(owner), m_dwMonthCalStyle(calendarStyle) {}

CDateTimeEditCtrlCalendarWnd::~CDateTimeEditCtrlCalendarWnd() {
  // A popup still alive when this object goes is destroyed first, which also frees the calendar.
  if (m_hWnd) DestroyWindow();
}

// A top-level window: a child of the control would be clipped to it. The
// layer gives a top-level window with a border a window-manager frame, so
// the thin border is left to the calendar itself.
BOOL CDateTimeEditCtrlCalendarWnd::Create(DWORD style, const RECT& rect, CWnd*) {
  // The parent argument is ignored, and the window is created with no owner. The window class is
  // used by name and is not registered in this code.
  return CreateEx(WS_EX_TOPMOST, L"DateTimeEditCtrlCalendar", nullptr, (style & ~(WS_CHILD | WS_BORDER)) | WS_POPUP,
                  rect, nullptr, 0);
}

BOOL CDateTimeEditCtrlCalendarWnd::DestroyWindow() {
  // The capture is released only if the calendar still holds it, so a capture taken by another
  // window is left alone.
  if (m_pMonthCal && ::GetCapture() == m_pMonthCal->GetSafeHwnd()) ReleaseCapture();
  if (m_pMonthCal) {
    m_pMonthCal->DestroyWindow();
    delete m_pMonthCal;
    m_pMonthCal = nullptr;
  }
  return CWnd::DestroyWindow();
}

LRESULT CDateTimeEditCtrlCalendarWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The calendar is owned by this popup and deleted in DestroyWindow.
      m_pMonthCal = new CDateTimeEditCtrlMonthCalCtrl();
      m_pMonthCal->m_hOwnerControl = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
      // MCS_DAYSTATE makes the calendar send MCN_GETDAYSTATE, which is answered by the owner
      // below.
      const DWORD style = (m_dwMonthCalStyle & ~WS_VISIBLE) | MCS_DAYSTATE | MCS_NOTODAYCIRCLE | MCS_NOTODAY;
      // Returning -1 from WM_CREATE makes the popup's creation fail.
      if (!m_pMonthCal->Create(style, RECT{0, 0, 10, 10}, this, kDatePickerCalendarId)) return -1;
      // The calendar is created at a placeholder size, shrunk or grown to its minimum, and the
      // popup is then sized to fit it exactly.
      m_pMonthCal->SizeMinReq();
      CRect calendar = orvo::ui::RectInParent(m_pMonthCal);
      orvo::ui::ResizeInPlace(this, calendar.Width(), calendar.Height());
      m_pMonthCal->ShowWindow(SW_SHOW);
      ::SetCapture(m_pMonthCal->GetSafeHwnd());
      orvo::ui::WatchApplicationDeactivation(m_hWnd);
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (!header || !m_pOwner || header->idFrom != kDatePickerCalendarId) break;
      if (header->code == MCN_SELCHANGE || header->code == MCN_SELECT) {
        // Both notifications pass the selection start; the owner tells them apart by `code`.
        m_pOwner->OnCalendarSelection(header->code, reinterpret_cast<NMSELCHANGE*>(header)->stSelStart);
        return 0;
      }
      if (header->code == MCN_GETDAYSTATE) return m_pOwner->AnswerDayState(header);
      break;
    }
    case WM_ACTIVATEAPP:
      // Only deactivation (wParam FALSE) closes the calendar, as a cancel. The message is posted
      // because closing destroys this popup while it is still in its own window procedure.
      if (!wParam && m_pOwner) m_pOwner->PostMessage(WM_DATEPICKER_CLOSEUP, TRUE, 0);
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
