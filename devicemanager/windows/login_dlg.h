// CLoginDlg: the sign-in dialog. It signs in with the account service,
// asks for the operator's devices and ends with IDOK when the lookup has
// answered; its language button may end it with IDCANCEL and the restart
// flag, so the application opens it again in the new language.
#pragma once

#include "common/hover_button.h"
#include "devicemanager/windows/loading_bar_dlg.h"
#include "platform/ui/controls/check_button.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/dialog.h"

constexpr int IDC_LOGIN_EMAIL = 108;
constexpr int IDC_LOGIN_PASSWORD = 110;
constexpr int IDC_SIGN_IN = 1000;
constexpr int IDC_LOGIN_PICTURE = 1051;
constexpr int IDC_LANGUAGE = 1052;
constexpr int IDC_SAVE_EMAIL = 1054;
constexpr int IDC_SAVE_PASSWORD = 1055;

class CLoginDlg : public CDialog {
 public:
  CLoginDlg(int saveEmail, int savePassword, const CString& email, const CString& password);
  ~CLoginDlg() override;

  BOOL OnInitDialog() override;
  void OnSignIn();
  void OnLanguage();
  void OnSaveCheck();
  void SaveUserInfo();
  void ShowLoading(const CString& text);
  void CloseLoading();

  bool RestartRequested() const { return m_bRestart; }
  const CString& LookupReply() const { return m_strLookupReply; }
  CLoadingBarDlg* Loading() const { return m_Loading.get(); }

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnApiResult(WPARAM wParam, LPARAM lParam);
  LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void OnClose();
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnMove(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ApplyTexts();
  void ApplyBitmaps();
  void PlaceControls();
  void ShowMessage(const CString& text);
  // The e-mail field without the blanks a paste may bring around it.
  CString TypedEmail() const;

  HICON m_hIcon;
  CBitmap m_Background;
  SIZE m_BackgroundSize{};
  LoadingPopup m_Loading;
  CString m_strLookupReply;
  CString m_strEmail;
  CString m_strPassword;
  int m_bSaveEmail;
  int m_bSavePassword;
  CHoverButton m_SignInButton;
  CEdit m_EmailEdit;
  CEdit m_PasswordEdit;
  CString m_strCaption;
  CHoverButton m_LanguageButton;
  bool m_bRestart = false;
  CFont m_Font;
  CTextStatic m_Picture;
  CCheckButton m_SaveEmailBox;
  CCheckButton m_SavePasswordBox;
  CBrush m_NullBrush;
};
