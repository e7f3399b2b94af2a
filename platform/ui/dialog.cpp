/*
 * Builds a dialog window from a template found by id, converting its dialog units to pixels with
 * the template's font, and sends WM_INITDIALOG before the window is shown. DoModal creates it,
 * disables the owner and runs a nested QEventLoop until EndDialog or DestroyWindow quits it
 * through loop_. It then destroys the window and returns modalResult_. Create makes a modeless
 * dialog that shows only when the template has WS_VISIBLE. Enter, Esc and WM_CLOSE reach OnOK and
 * OnCancel as WM_COMMAND.
 */
#include "platform/ui/dialog.h"

#include <QEventLoop>

#include "platform/ui/app.h"
#include "platform/ui/program_resources.h"
#include "platform/ui/window/internal/nested_loops.h"
#include "platform/ui/window/virtual_keys.h"
#include "platform/ui/window/window_registry.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(UINT templateId, CWnd* parent, bool modal) {
  const auto* t = orvo::ui::FindDialogTemplate(templateId);
  if (!t) return FALSE;
  m_nIDHelp = templateId;
  SetBackgroundColor(kDialogBackground);
  templateFont_.DeleteObject();
  // The point size goes in tenths, as CreatePointFont takes it: a 9-point template gives 90.
  if (t->fontFace && t->pointSize > 0) templateFont_.CreatePointFont(t->pointSize * 10, t->fontFace);
  // Dialog units are those of the template's font, which the controls use.
  const CSize base = orvo::ui::DialogBaseUnits(templateFont_.GetSafeHandle());
  // Both corners are converted from dialog units, so the pixel size follows from x+cx rather than
  // from cx alone.
  const RECT rect{orvo::ui::DialogUnitsToPixelsX(t->x, base), orvo::ui::DialogUnitsToPixelsY(t->y, base),
                  orvo::ui::DialogUnitsToPixelsX(t->x + t->cx, base),
                  orvo::ui::DialogUnitsToPixelsY(t->y + t->cy, base)};
  // Visibility follows only after initialisation, as with a real dialog.
  if (!CreateEx(t->exStyle, t->className ? t->className : L"#32770", t->caption, t->style & ~WS_VISIBLE, rect,
                parent, 0)) {
    return FALSE;
  }
  // Reset for every run; -1 is the result if the dialog ends without EndDialog.
  ended_ = false;
  modalResult_ = -1;
  // Owned before its initialisation runs: an owner destroyed from there
  // takes the dialog with it.
  if (modal) orvo::ui::SetOwnerOf(m_hWnd, ModalOwner());
  // The initialisation may call EndDialog or destroy the window, which is why DoModal then checks
  // ended_ and m_hWnd.
  WindowProc(WM_INITDIALOG, 0, 0);
  return m_hWnd != nullptr;
}

INT_PTR CDialog::DoModal() {
  if (!CreateFromTemplate(m_nIDHelp, m_pParentWnd, true)) return -1;
  // An EndDialog from OnInitDialog skips the loop, and its result comes back at once.
  if (!ended_ && m_hWnd) {
    // The owner takes no input while the dialog runs.
    const HWND owner = ModalOwner();
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    // Only an owner that was enabled is disabled, and only that one is enabled again afterwards.
    const bool disabledOwner = ownerWnd && ownerWnd->IsWindowEnabled();
    if (disabledOwner) ownerWnd->EnableWindow(FALSE);
    // Owned by it (again, should the initialisation have changed the owner).
    orvo::ui::SetOwnerOf(m_hWnd, owner);
    ShowWindow(SW_SHOW);
    QEventLoop loop;
    // Through loop_, EndDialog and DestroyWindow quit this loop from inside it.
    loop_ = &loop;
    {
      orvo::ui::NestedLoopScope nested;
      loop.exec();
    }
    loop_ = nullptr;
    // The owner may have been destroyed meanwhile: look it up again.
    if (CWnd* again = CWnd::FromHandle(owner); disabledOwner && again) again->EnableWindow(TRUE);
  }
  const int result = modalResult_;
  // The window is destroyed only here, after the loop; EndDialog just hides it.
  if (m_hWnd) DestroyWindow();
  return result;
}

HWND CDialog::ModalOwner() const {
  if (m_pParentWnd) return orvo::ui::TopLevelOf(m_pParentWnd->GetSafeHwnd());
  CWinApp* app = AfxGetApp();
  const HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
  // A dialog that is itself the main window gets no owner.
  return main != m_hWnd ? main : nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (!CreateFromTemplate(templateId, parent, false)) return FALSE;
  const auto* t = orvo::ui::FindDialogTemplate(templateId);
  if (m_hWnd && t && (t->style & WS_VISIBLE)) ShowWindow(SW_SHOW);
  return m_hWnd != nullptr;
}

void CDialog::EndDialog(int result) {
  modalResult_ = result;
  ended_ = true;
  if (loop_) {
    ShowWindow(SW_HIDE);
    loop_->quit();
  }
}

BOOL CDialog::DestroyWindow() {
  ended_ = true;
  if (loop_) loop_->quit();
  return CWnd::DestroyWindow();
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // Child dialogs, such as pages, leave Enter and Esc to the top-level dialog around them.
  if (msg->message != WM_KEYDOWN || (GetStyle() & WS_CHILD)) return FALSE;
  if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE) return FALSE;
  if (SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) & DLGC_WANTALLKEYS) {
    return FALSE;
  }
  const int command = msg->wParam == VK_RETURN ? IDOK : IDCANCEL;
  CWnd* button = GetDlgItem(command);
  const HWND buttonHwnd = button ? button->GetSafeHwnd() : nullptr;
  // The button's handle goes as lParam and is null when the dialog has no such button; OnCommand
  // looks only at the id.
  SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(buttonHwnd));
  return TRUE;
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
  }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_GETFONT: return reinterpret_cast<LRESULT>(templateFont_.GetSafeHandle());
    case WM_CLOSE:
      // The dialog manager turns a close into the cancel command.
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return 0;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
