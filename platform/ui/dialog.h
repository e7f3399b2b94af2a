// CDialog: windows made from dialog templates, modal (DoModal/EndDialog,
// a nested loop in which posted and sent messages keep being served, with
// the owner disabled for the loop) or
// modeless (Create, often as a child page).
#pragma once

#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/window/wnd.h"

class QEventLoop;

constexpr COLORREF kDialogBackground = RGB(240, 240, 240);

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  // Modeless creation from a template, as a child when the template says so.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual void EndDialog(int result);
  virtual BOOL OnInitDialog();
  BOOL DestroyWindow() override;
  // The dialog manager: in a top-level dialog, Enter sends IDOK and Esc
  // IDCANCEL as WM_COMMAND, unless the control they were typed into wants
  // every key (WM_GETDLGCODE) or a PreTranslateMessage nearer to it
  // swallowed them.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // WM_GETFONT answers the template's font.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The template's font (face and point size), which every control created
  // in the dialog starts with, as a template's controls do.
  HFONT FontForControls() const override { return templateFont_.GetSafeHandle(); }

  UINT m_nIDHelp;
  CWnd* m_pParentWnd;

 private:
  // A modal dialog is owned by ModalOwner() from before WM_INITDIALOG: the
  // dialog (and its loop) ends when the owner is destroyed.
  BOOL CreateFromTemplate(UINT templateId, CWnd* parent, bool modal);
  // The top-level window a modal loop disables: the parent's, else the
  // main window's.
  HWND ModalOwner() const;
  CFont templateFont_;
  QEventLoop* loop_ = nullptr;
  int modalResult_ = -1;
  bool ended_ = false;
};
