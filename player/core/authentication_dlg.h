// CAuthenticationDlg: a small sign-in dialog (user name and hidden
// password, OK and Cancel) whose two texts are those of its two edits. The
// player has it but opens it nowhere.
#pragma once

#include "platform/ui/controls/button_control.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/dialog.h"

constexpr int IDC_AUTH_USER_NAME = 108;
constexpr int IDC_AUTH_PASSWORD = 110;

class CAuthenticationDlg : public CDialog {
 public:
  explicit CAuthenticationDlg(CWnd* parent = nullptr);
  // Makes the labels, edits and buttons and shows the two texts.
  BOOL OnInitDialog() override;

  CString m_strUserName;
  CString m_strPassword;

 protected:
  // Takes the two texts from the edits, then ends with IDOK.
  void OnOK() override;

 private:
  CTextStatic m_UserNameLabel;
  CTextStatic m_PasswordLabel;
  CEdit m_UserName;
  CEdit m_Password;
  CButton m_OkButton;
  CButton m_CancelButton;
};
