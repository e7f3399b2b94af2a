// CLoadingBarDlg: the small popup shown while an account service request
// runs: the animated picture and a text, centred over its owner.
#pragma once

#include "devicemanager/windows/picture_ex.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi/gdi_objects.h"

constexpr int IDC_LOADING_TEXT = 1049;
constexpr int IDC_LOADING_PICTURE = 326;

class CLoadingBarDlg;

// The popup a window shows while its request runs: at most one at a time,
// a new one replacing the old.
class LoadingPopup {
 public:
  ~LoadingPopup() { Close(); }
  // A new popup over `owner` (opacity 100) with `text`.
  void Show(CWnd* owner, const CString& text);
  void Close();
  // Centres an open popup over its owner again (the owner moved).
  void Recentre();
  CLoadingBarDlg* get() const { return popup_; }

 private:
  CLoadingBarDlg* popup_ = nullptr;
};

class CLoadingBarDlg : public CDialog {
 public:
  CLoadingBarDlg(CWnd* owner, int opacityPercent);
  ~CLoadingBarDlg() override;

  BOOL OnInitDialog() override;
  // Keeps the text and shows it when the window exists and the text is not
  // empty.
  void SetText(const CString& text);
  const CString& Text() const { return m_strText; }
  // Left = owner left + (owner width - width) / 2, top likewise, truncated.
  void CenterOverOwner();
  CPictureEx& Picture() { return m_Picture; }

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CPictureEx m_Picture;
  CTextStatic m_TextStatic;
  int m_nOpacity;
  CWnd* m_pOwner;
  CString m_strText;
  CBrush m_WhiteBrush;
};
