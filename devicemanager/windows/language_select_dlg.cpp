/*
 * The language choice dialog and the mapping between language codes and list indexes. The dialog
 * builds its label, list and button at run time in the current language's font. It preselects
 * m_nSelection, and on OK stores the chosen index for the caller to map back with LanguageCodeOf.
 */
#include "devicemanager/windows/language_select_dlg.h"

#include "devicemanager/resources/resource.h"
#include "devicemanager/settings/device_manager_app_settings.h"
#include "devicemanager/windows/dialog_font.h"
#include "platform/base/resources.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/icon.h"

int LanguageIndexOf(const CString& code) {
  if (code == L"kr") return 0;
  if (code == L"jp") return 1;
  // Any unknown code, including an empty one, maps to English.
  return 2;
}

CString LanguageCodeOf(int index) {
  static const wchar_t* const kCodes[] = {L"kr", L"jp", L"en"};
  // Out-of-range indexes become "en", including -1, which GetCurSel gives when nothing is
  // selected.
  return index >= 0 && index < 3 ? CString(kCodes[index]) : CString(L"en");
}

CLanguageSelectDlg::CLanguageSelectDlg(CWnd* parent)
    : CDialog(IDD_LANGUAGE_SELECT, parent), m_hIcon(LoadIconW(AfxGetInstanceHandle(), IDI_PROGRAM)) {}

BOOL CLanguageSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  const DeviceManagerAppSettings* app = GetDeviceManagerAppSettings();
  // Without app settings the font is built as for English, and the English texts below stay.
  const CString code = app ? app->m_strLanguageCode : CString(L"en");
  CRect client;
  GetClientRect(&client);
  m_Label.Create(L"Select language", SS_LEFT | WS_VISIBLE, CRect(12, 10, client.right - 12, 32), this,
                 IDC_LANGUAGE_LABEL);
  m_List.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP, CRect(12, 38, client.right - 12, 66), this,
                IDC_LANGUAGE_LIST);
  // The template's initial data, in this order.
  m_List.AddString(L"\uD55C\uAD6D\uC5B4(Korean)");
  // These entries must keep the index order of LanguageCodeOf: 0 "kr", 1 "jp", 2 "en".
  m_List.AddString(L"\u65E5\u672C\u8A9E(Japanese)");
  m_List.AddString(L"English");
  m_OkButton.Create(L"OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP,
                    CRect(client.right - 100, client.bottom - 38, client.right - 12, client.bottom - 10), this, IDOK);
  // The font is made before the texts are set, so the localised strings are drawn in the font that
  // suits them.
  orvo::devmgr::CreateDialogFont(m_Font, code);
  orvo::devmgr::SendFontToChildren(this, m_Font);
  CString caption;
  caption.LoadString(IDS_BRAND);
  SetWindowText(caption);
  if (app) {
    m_Label.SetWindowText(app->m_texts.selectLanguage);
    m_OkButton.SetWindowText(app->m_texts.ok);
  }
  // The caller sets m_nSelection before showing the dialog; the default is 2 (English).
  m_List.SetCurSel(m_nSelection);
  return TRUE;
}

void CLanguageSelectDlg::OnOK() {
  // The index is read before the dialog ends, because the combo box goes away with the window.
  m_nSelection = m_List.GetCurSel();
  EndDialog(IDOK);
}
