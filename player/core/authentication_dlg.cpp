/*
 * Builds the sign-in dialog's labels, edits and buttons at run time in fixed pixel positions and
 * fills the edits from the two public strings. When OK is pressed, the edit contents are copied
 * back into those strings.
 */
#include "player/core/authentication_dlg.h"

#include "player/resources/resource.h"

namespace {
// The labels are never looked up by id.
constexpr UINT kLabelId = 0xFFFF;
}  // namespace

CAuthenticationDlg::CAuthenticationDlg(CWnd* parent) : CDialog(IDD_AUTHENTICATION_DIALOG, parent) {}

BOOL CAuthenticationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_UserNameLabel.Create(L"User Name:", SS_LEFT | WS_VISIBLE, CRect(10, 14, 90, 34), this, kLabelId);
  m_UserName.Create(ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, CRect(95, 10, 270, 34), this,
                    IDC_AUTH_USER_NAME);
  m_PasswordLabel.Create(L"Password:", SS_LEFT | WS_VISIBLE, CRect(10, 48, 90, 68), this, kLabelId);
  m_Password.Create(ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, CRect(95, 44, 270, 68), this,
                    IDC_AUTH_PASSWORD);
  m_OkButton.Create(L"OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, CRect(95, 84, 175, 110), this, IDOK);
  m_CancelButton.Create(L"Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, CRect(190, 84, 270, 110), this, IDCANCEL);
  m_UserName.SetWindowText(m_strUserName);
  m_Password.SetWindowText(m_strPassword);
  m_UserName.SetFocus();
  // Returns FALSE because focus was already put on the user-name edit; TRUE would let the dialog
  // choose the focus itself.
  return FALSE;
}

void CAuthenticationDlg::OnOK() {
  // Read before EndDialog, while the edits still hold what the user typed.
  m_UserName.GetWindowText(m_strUserName);
  m_Password.GetWindowText(m_strPassword);
  EndDialog(IDOK);
}
