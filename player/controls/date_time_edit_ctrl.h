// CDateTimeEditCtrl: the playback page's date field. It answers the date
// picker's messages itself and covers its window with an edit that holds
// the date as text in the locale's short form and a drop button that opens
// a month calendar in a popup. It reports to its parent with the picker's
// notifications: DTN_DROPDOWN, DTN_CLOSEUP and DTN_DATETIMECHANGE.
#pragma once

#include <optional>

#include "platform/base/cstring.h"
#include "platform/ui/controls/date_time_picker.h"
#include "player/controls/date_time_edit_parts.h"

constexpr UINT WM_DATEPICKER_CLOSEUP = 1025;
constexpr UINT WM_DATEPICKER_RECREATE = 1026;
constexpr UINT kDatePickerEditId = 1;
constexpr UINT kDatePickerButtonId = 2;
constexpr UINT kDatePickerCalendarId = 3;

class CDateTimeEditCtrl : public CDateTimeCtrl {
 public:
  CDateTimeEditCtrl();
  ~CDateTimeEditCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  // Takes over the parent's picker window `id` (a template's control): the
  // window is made again by this class with its place, style, id, font and
  // focus.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL SetButtonBitmap(UINT bitmapId);
  UINT GetButtonBitmap() const { return m_nButtonBitmapId; }
  BOOL OpenCalendar();
  BOOL CloseCalendar(BOOL cancel);
  virtual bool IsValidDate(const CString& text = CString()) const;
  bool IsCalendarOpen() const { return m_pCalendarWnd != nullptr; }
  CDateTimeEditCtrlCalendarWnd* CalendarWnd() const { return m_pCalendarWnd; }

  void SetReadOnly(bool readOnly);
  void SetCharFilter(bool on);
  bool GetCharFilter() const;
  void SetAllowedChars(const CString& chars);
  CString GetAllowedChars() const;
  void SetArrowStepping(bool on);
  bool GetArrowStepping() const;
  void EnableButton(bool enable);
  CDateTimeEditCtrlEditCtrl* GetEditCtrl() const { return m_pEdit; }
  CDateTimeEditCtrlButton* GetButton() const { return m_pButton; }

  // Sends DTN_DATETIMECHANGE for the edit's text (GDT_VALID with its date,
  // or GDT_NONE when it names none), or for `date` when given.
  void NotifyDateTimeChange(const SYSTEMTIME* date = nullptr);
  // The edit's text read as a date.
  std::optional<SYSTEMTIME> TextDate(const CString& text) const;
  CString EditText() const;
  void SetEditText(const CString& text);
  const std::optional<SYSTEMTIME>& RangeMin() const { return m_pMinDate; }
  const std::optional<SYSTEMTIME>& RangeMax() const { return m_pMaxDate; }
  // The calendar's notifications, passed on by its popup.
  void OnCalendarSelection(UINT code, const SYSTEMTIME& date);
  LRESULT AnswerDayState(NMHDR* header);

 private:
  BOOL CreateChildren(DWORD style);
  BOOL Recreate(CWnd* from);
  void Layout(int width, int height);
  void SendNotify(UINT code);
  LRESULT HandleCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetSystemTime(WPARAM flag, const SYSTEMTIME* date);
  LRESULT OnSetRange(WPARAM flags, const SYSTEMTIME* limits);

  CDateTimeEditCtrlEditCtrl* m_pEdit = nullptr;
  CDateTimeEditCtrlButton* m_pButton = nullptr;
  UINT m_nButtonBitmapId = 0;
  bool m_bReadOnly = false;
  bool m_bRightAlign = false;
  CDateTimeEditCtrlCalendarWnd* m_pCalendarWnd = nullptr;
  CString m_strTextBeforeOpening;
  bool m_bCreatedByThis = false;
  std::optional<SYSTEMTIME> m_pMinDate;
  std::optional<SYSTEMTIME> m_pMaxDate;
  HFONT m_hCalendarFont = nullptr;
  COLORREF m_calendarColors[6];
  CBrush m_brush;
  HFONT m_hFont = nullptr;
};
