/*
 * Runs the sign-in window, which builds its controls in code once the template has loaded, sizes
 * itself to the background bitmap and paints that bitmap itself. Sign In, or Enter, checks both
 * fields, stores the check-box choices, shows the loading popup and sends a sign-in request
 * addressed to this window. Answers come back as WM_API_RESULT, and OnApiResult turns each one
 * into an action: show a message, look up devices with the new session id, or end with IDOK and
 * keep the lookup reply. The popup is also closed when the window is destroyed and in the
 * destructor.
 */
#include "devicemanager/windows/login_dlg.h"

#include "devicemanager/account/api_request.h"
#include "devicemanager/account/api_result_actions.h"
#include "devicemanager/resources/resource.h"
#include "devicemanager/settings/device_manager_app_settings.h"
#include "devicemanager/windows/dialog_font.h"
#include "devicemanager/windows/language_select_dlg.h"
#include "platform/base/resources.h"
#include "platform/ui/controls/window_extras.h"
#include "platform/ui/gdi/bitmap_resources.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/icon.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/virtual_keys.h"

// WM_MOVE keeps the loading popup over the moved window, and both check boxes share one handler
// that writes the choices at once.
BEGIN_MESSAGE_MAP(CLoginDlg, CDialog)
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_API_RESULT, &CLoginDlg::OnApiResult)
ON_MESSAGE(WM_CTLCOLORSTATIC, &CLoginDlg::OnCtlColorStatic)
ON_MESSAGE(WM_MOVE, &CLoginDlg::OnMove)
ON_BN_CLICKED(IDC_SIGN_IN, &CLoginDlg::OnSignIn)
ON_BN_CLICKED(IDC_LANGUAGE, &CLoginDlg::OnLanguage)
ON_BN_CLICKED(IDC_SAVE_EMAIL, &CLoginDlg::OnSaveCheck)
ON_BN_CLICKED(IDC_SAVE_PASSWORD, &CLoginDlg::OnSaveCheck)
END_MESSAGE_MAP()

namespace {

// Every settings read and write in this file goes through this reference.
DeviceManagerAppSettings& App() { return *GetDeviceManagerAppSettings(); }

// Where the template puts the fields and boxes (client pixels).
const CRect kEmailRect(59, 150, 339, 180);
const CRect kPasswordRect(59, 192, 339, 222);
// The two boxes share the row from 234 to 256: e-mail spans x 59 to 199 and password spans 203 to
// 339, so together they cover the edits' width of 59 to 339.
const CRect kSaveEmailRect(59, 234, 199, 256);
const CRect kSavePasswordRect(203, 234, 339, 256);

}  // namespace

// The saved flags and texts are only kept here, because no control exists until OnInitDialog
// copies them in.
CLoginDlg::CLoginDlg(int saveEmail, int savePassword, const CString& email, const CString& password)
    : CDialog(IDD_LOGIN, nullptr),
      m_hIcon(LoadIconW(AfxGetInstanceHandle(), IDI_PROGRAM)),
      m_strEmail(email),
      m_strPassword(password),
      m_bSaveEmail(saveEmail),
      m_bSavePassword(savePassword) {
  // The font is made before the window exists, so that OnInitDialog can hand it to every child.
  orvo::devmgr::CreateDialogFont(m_Font, App().m_strLanguageCode);
  // OnCtlColorStatic returns this brush for the check boxes, so that the background bitmap shows
  // behind them.
  m_NullBrush.CreateNullBrush();
}

CLoginDlg::~CLoginDlg() {
  // The popup goes before the window, and DestroyWindow runs only while a handle is still
  // attached.
  CloseLoading();
  if (m_hWnd) DestroyWindow();
}

// The buttons start as 10x10 placeholders that PlaceControls moves and sizes later, and the
// picture starts with a blank bitmap that ApplyBitmaps replaces.
void CLoginDlg::CreateControls() {
  m_EmailEdit.Create(ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP | WS_BORDER, kEmailRect, this, IDC_LOGIN_EMAIL);
  m_PasswordEdit.Create(ES_AUTOHSCROLL | ES_PASSWORD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, kPasswordRect, this,
                        IDC_LOGIN_PASSWORD);
  m_SignInButton.Create(L"Sign In", BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), this, IDC_SIGN_IN);
  m_Picture.Create(L"", SS_BITMAP | WS_VISIBLE, CRect(0, 0, 180, 64), this, IDC_LOGIN_PICTURE);
  m_Picture.SetBitmap(LoadBitmapW(AfxGetResourceHandle(), IDB_LOGIN_PICTURE_BLANK));
  m_LanguageButton.Create(L"Language", BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), this, IDC_LANGUAGE);
  m_SaveEmailBox.Create(L"Save email", BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, kSaveEmailRect, this, IDC_SAVE_EMAIL);
  m_SavePasswordBox.Create(L"Save password", BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, kSavePasswordRect, this,
                           IDC_SAVE_PASSWORD);
}

BOOL CLoginDlg::OnInitDialog() {
  // The base call comes first so that the dialog window exists as the parent for CreateControls.
  CDialog::OnInitDialog();
  CreateControls();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  // The font is sent after CreateControls so that it reaches the children made in code.
  orvo::devmgr::SendFontToChildren(this, m_Font);
  m_strCaption.LoadString(IDS_BRAND);
  SetWindowText(m_strCaption);
  // The order matters: texts first, then bitmaps (which measure the background), then placement.
  ApplyTexts();
  ApplyBitmaps();
  PlaceControls();
  // The client area is the background picture's size; the window system
  // draws the frame around it.
  MoveWindow(0, 0, m_BackgroundSize.cx, m_BackgroundSize.cy, TRUE);
  m_EmailEdit.SetWindowText(m_strEmail);
  m_PasswordEdit.SetWindowText(m_strPassword);
  // Any nonzero saved flag shows as checked.
  m_SaveEmailBox.SetCheck(m_bSaveEmail ? 1 : 0);
  m_SavePasswordBox.SetCheck(m_bSavePassword ? 1 : 0);
  return TRUE;
}

void CLoginDlg::ApplyTexts() {
  const LocalizedStrings& texts = App().m_texts;
  SetCueBanner(&m_EmailEdit, texts.enterEmail);
  SetCueBanner(&m_PasswordEdit, texts.password);
  m_SaveEmailBox.SetWindowText(texts.saveEmail);
  m_SavePasswordBox.SetWindowText(texts.savePassword);
}

void CLoginDlg::ApplyBitmaps() {
  m_LanguageButton.LoadStateBitmap(IDB_LANGUAGE);
  // SetBitmap hands back the previous bitmap, which is the blank one from CreateControls, and
  // deleting it frees that bitmap once the logo takes its place.
  if (HBITMAP old = m_Picture.SetBitmap(LoadBitmapW(AfxGetResourceHandle(), IDB_LOGIN_LOGO))) DeleteObject(old);
  const CString& code = App().m_strLanguageCode;
  // Only "kr" and "jp" get their own art; any other code, an empty one included, gets the English
  // bitmap.
  m_SignInButton.LoadStateBitmap(code == L"kr" ? IDB_SIGN_IN_KR : code == L"jp" ? IDB_SIGN_IN_JP : IDB_SIGN_IN_EN);
  // The old bitmap is detached first so that a second call loads into an empty CBitmap.
  m_Background.DeleteObject();
  m_Background.LoadBitmap(IDB_LOGIN_BACKGROUND);
  // If loading fails, info stays zeroed, so the size is 0x0 and OnPaint draws nothing.
  BITMAP info{};
  if (m_Background.GetSafeHandle()) m_Background.GetBitmap(&info);
  m_BackgroundSize = {info.bmWidth, info.bmHeight};
}

void CLoginDlg::PlaceControls() {
  CRect button;
  m_LanguageButton.GetClientRect(&button);
  // The button keeps its current client size and only moves to (341, 20).
  m_LanguageButton.MoveWindow(341, 20, button.Width(), button.Height(), TRUE);
  m_LanguageButton.SetToolTipText(App().m_texts.language);
  m_Picture.MoveWindow(108, 50, 180, 64, TRUE);
  // Sign In spans x 59 to 339, the same span as the edits.
  m_SignInButton.MoveWindow(59, 284, 280, 51, TRUE);
}

void CLoginDlg::OnPaint() {
  CPaintDC dc(this);
  // Without a background nothing is drawn, although CPaintDC still validates the area.
  if (!m_Background.GetSafeHandle()) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&m_Background);
  dc.BitBlt(0, 0, m_BackgroundSize.cx, m_BackgroundSize.cy, &memory, 0, 0, SRCCOPY);
  // The old bitmap goes back into the memory DC before that DC is destroyed.
  memory.SelectObject(old);
}

LRESULT CLoginDlg::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
  const HWND control = reinterpret_cast<HWND>(lParam);
  // Only the two check boxes get white, transparent text on the null brush; every other control
  // gets 0.
  if (control == m_SaveEmailBox.GetSafeHwnd() || control == m_SavePasswordBox.GetSafeHwnd()) {
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    return reinterpret_cast<LRESULT>(m_NullBrush.GetSafeHandle());
  }
  return 0;
}

BOOL CLoginDlg::PreTranslateMessage(MSG* msg) {
  // Escape belongs to the focused control; it never closes the dialog.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return FALSE;
  return CDialog::PreTranslateMessage(msg);
}

// Enter anywhere in the dialog signs in.
void CLoginDlg::OnOK() { OnSignIn(); }
// Escape never reaches this, and an IDCANCEL command does nothing, so only the close box or the
// language change ends the dialog without signing in.
void CLoginDlg::OnCancel() {}

// The restart flag stays false here, which lets the caller tell a plain close from a language
// change.
void CLoginDlg::OnClose() { EndDialog(IDCANCEL); }

void CLoginDlg::OnDestroy() { CloseLoading(); }

// A press anywhere on the client area drags the window.
void CLoginDlg::OnLButtonDown(UINT, CPoint) { BeginWindowDrag(m_hWnd); }

LRESULT CLoginDlg::OnMove(WPARAM, LPARAM) {
  m_Loading.Recentre();
  return 0;
}

CString CLoginDlg::TypedEmail() const {
  CString email;
  m_EmailEdit.GetWindowText(email);
  return email.Trim();
}

void CLoginDlg::SaveUserInfo() {
  // The choices are read from the boxes at call time, not from the constructor's values.
  m_bSaveEmail = m_SaveEmailBox.GetCheck();
  m_bSavePassword = m_SavePasswordBox.GetCheck();
  const CString email = TypedEmail();
  CString password;
  m_PasswordEdit.GetWindowText(password);
  // An unchecked box writes an empty string, so any stored value is cleared. The password is
  // written untrimmed.
  App().WriteUserInfo(m_bSaveEmail, m_bSavePassword, m_bSaveEmail ? email : CString(),
                      m_bSavePassword ? password : CString());
}

void CLoginDlg::OnSaveCheck() { SaveUserInfo(); }

void CLoginDlg::OnSignIn() {
  const CString email = TypedEmail();
  CString password;
  m_PasswordEdit.GetWindowText(password);
  // The e-mail is checked before the password, and an empty field only takes the focus, so nothing
  // is sent.
  if (email.IsEmpty()) {
    m_EmailEdit.SetFocus();
    return;
  }
  if (password.IsEmpty()) {
    m_PasswordEdit.SetFocus();
    return;
  }
  // The choices are stored before the request, so they stay even if the sign-in fails.
  SaveUserInfo();
  ShowLoading(App().m_texts.signingIn);
  SendSignInRequest(m_hWnd, email, password, App().m_strLanguageCode);
}

void CLoginDlg::ShowMessage(const CString& text) { MessageBoxW(m_hWnd, text, m_strCaption, MB_OK); }

LRESULT CLoginDlg::OnApiResult(WPARAM wParam, LPARAM lParam) {
  const orvo::devmgr::SignInAction action =
      orvo::devmgr::TakeSignInResult(reinterpret_cast<ApiResult*>(wParam), lParam, App().m_texts);
  using Kind = orvo::devmgr::SignInAction::Kind;
  switch (action.kind) {
    case Kind::ShowMessage:
      CloseLoading();
      ShowMessage(action.message);
      break;
    case Kind::LookUpDevices:
      // The popup stays open with new text. The session id is stored before the lookup, because
      // the lookup reads it from the settings.
      if (m_Loading.get()) m_Loading.get()->SetText(App().m_texts.loading);
      App().m_strSessionId = action.sessionId;
      SendDeviceLookupRequest(m_hWnd, App().m_strSessionId, App().m_strLanguageCode);
      break;
    case Kind::Finish:
      CloseLoading();
      // The reply is kept for LookupReply() after the dialog has ended.
      m_strLookupReply = action.lookupReply;
      EndDialog(IDOK);
      break;
    case Kind::Ignore:
      // An ignored answer leaves the popup as it is.
      break;
  }
  return 0;
}

void CLoginDlg::OnLanguage() {
  CLanguageSelectDlg dialog(this);
  const int current = LanguageIndexOf(App().m_strLanguageCode);
  // Presetting the selection opens the list on the current language.
  dialog.m_nSelection = current;
  // Cancelling, choosing the same language or making no choice (a negative index) changes nothing.
  if (dialog.DoModal() != IDOK || dialog.m_nSelection == current || dialog.m_nSelection < 0) return;
  App().m_strLanguageCode = LanguageCodeOf(dialog.m_nSelection);
  // The code is set and written before EndDialog, so that the restart opens in the new language.
  m_bRestart = true;
  App().WriteLanguage();
  EndDialog(IDCANCEL);
}

void CLoginDlg::ShowLoading(const CString& text) { m_Loading.Show(this, text); }

void CLoginDlg::CloseLoading() { m_Loading.Close(); }
