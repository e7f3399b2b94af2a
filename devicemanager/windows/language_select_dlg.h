// CLanguageSelectDlg: the choice of the language: Korean, Japanese or
// English, as an index 0, 1 or 2.
#pragma once

#include "platform/ui/controls/button_control.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/dialog.h"

constexpr int IDC_LANGUAGE_LIST = 1050;
constexpr int IDC_LANGUAGE_LABEL = 1053;

class CLanguageSelectDlg : public CDialog {
 public:
  explicit CLanguageSelectDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  int m_nSelection = 2;

 protected:
  void OnOK() override;

 private:
  HICON m_hIcon;
  CFont m_Font;
  CComboBox m_List;
  CTextStatic m_Label;
  CButton m_OkButton;
};

// 0 for "kr", 1 for "jp", 2 for any other code; and back.
int LanguageIndexOf(const CString& code);
CString LanguageCodeOf(int index);
