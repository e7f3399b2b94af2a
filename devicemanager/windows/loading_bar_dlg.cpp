/*
 * A white popup with an animated picture and a line of text that shows progress over its owner.
 * LoadingPopup owns at most one such popup: Show replaces any current one, Close destroys it, and
 * Recentre keeps it over the owner.
 */
#include "devicemanager/windows/loading_bar_dlg.h"

#include "devicemanager/resources/resource.h"
#include "platform/base/resources.h"
#include "platform/ui/controls/window_extras.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/window/virtual_keys.h"

BEGIN_MESSAGE_MAP(CLoadingBarDlg, CDialog)
ON_MESSAGE(WM_CTLCOLORSTATIC, &CLoadingBarDlg::OnCtlColor)
ON_MESSAGE(WM_CTLCOLORDLG, &CLoadingBarDlg::OnCtlColor)
END_MESSAGE_MAP()

CLoadingBarDlg::CLoadingBarDlg(CWnd* owner, int opacityPercent)
    : CDialog(IDD_LOADING_BAR, owner), m_nOpacity(opacityPercent), m_pOwner(owner) {
  // The brush lives as long as the dialog, because OnCtlColor hands out its handle on every paint.
  m_WhiteBrush.CreateSolidBrush(RGB(255, 255, 255));
}

CLoadingBarDlg::~CLoadingBarDlg() {
  // This covers a popup deleted while its window still exists.
  if (m_hWnd) DestroyWindow();
}

BOOL CLoadingBarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetBackgroundColor(RGB(255, 255, 255));
  CRect client;
  GetClientRect(&client);
  m_Picture.Create(L"", SS_BITMAP | WS_VISIBLE, CRect(0, 0, 40, 40), this, IDC_LOADING_PICTURE);
  m_TextStatic.Create(L"Please wait...", SS_CENTER | WS_VISIBLE,
                      CRect(0, client.bottom - 24, client.right, client.bottom), this, IDC_LOADING_TEXT);
  // Placing, showing and fading happen only when the picture loads; otherwise the dialog is not
  // shown here.
  if (m_Picture.LoadFromResource()) {
    const SIZE size = m_Picture.PictureSize();
    m_Picture.MoveWindow((client.Width() - size.cx) / 2, 8, size.cx, size.cy, TRUE);
    m_Picture.Play();
    CenterOverOwner();
    ShowWindow(SW_SHOWNOACTIVATE);
    // The percentage becomes a 0 to 255 alpha, so 100 gives 255 and 50 gives 127.
    SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(m_nOpacity * 255 / 100), LWA_ALPHA);
  }
  // An empty text keeps "Please wait...".
  if (!m_strText.IsEmpty()) m_TextStatic.SetWindowText(m_strText);
  return TRUE;
}

void CLoadingBarDlg::SetText(const CString& text) {
  m_strText = text;
  // Before Create, the text is only stored, and OnInitDialog applies it.
  if (m_hWnd && m_TextStatic.m_hWnd && !m_strText.IsEmpty()) m_TextStatic.SetWindowText(m_strText);
}

void CLoadingBarDlg::CenterOverOwner() {
  if (!m_hWnd || !m_pOwner || !m_pOwner->m_hWnd) return;
  CRect owner;
  m_pOwner->GetWindowRect(&owner);
  CRect own;
  GetWindowRect(&own);
  // Half the size difference centres the popup: an owner at left 100 and 400 wide with a popup 200
  // wide gives a left of 200.
  const int left = owner.left + static_cast<int>((owner.Width() - own.Width()) * 0.5);
  const int top = owner.top + static_cast<int>((owner.Height() - own.Height()) * 0.5);
  MoveWindow(left, top, own.Width(), own.Height(), TRUE);
}

BOOL CLoadingBarDlg::PreTranslateMessage(MSG* msg) {
  // Enter does nothing in the popup.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

LRESULT CLoadingBarDlg::OnCtlColor(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) dc->SetBkMode(TRANSPARENT);
  // Statics draw on a transparent background, and the dialog and statics are painted with the
  // white brush.
  return reinterpret_cast<LRESULT>(m_WhiteBrush.GetSafeHandle());
}

void LoadingPopup::Show(CWnd* owner, const CString& text) {
  // Any earlier popup is destroyed first, so only one exists at a time.
  Close();
  popup_ = new CLoadingBarDlg(owner, 100);
  popup_->SetText(text);
  popup_->Create(IDD_LOADING_BAR, owner);
}

void LoadingPopup::Close() {
  if (!popup_) return;
  CLoadingBarDlg* popup = popup_;
  // popup_ is cleared before destruction, so calls made during DestroyWindow see no popup.
  popup_ = nullptr;
  popup->DestroyWindow();
  delete popup;
}

void LoadingPopup::Recentre() {
  if (popup_) popup_->CenterOverOwner();
}
