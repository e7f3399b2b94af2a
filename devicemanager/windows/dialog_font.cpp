/*
 * Builds the shared dialog font for a language code and hands it to every child window of a
 * dialog.
 */
#include "devicemanager/windows/dialog_font.h"

#include "platform/ui/window/window_registry.h"

namespace orvo::devmgr {

void CreateDialogFont(CFont& font, const CString& languageCode) {
  // The old font is released first so that a language change can rebuild it.
  font.DeleteObject();
  const wchar_t* face = languageCode == L"jp" ? L"Meiryo UI" : L"\uB9D1\uC740 \uACE0\uB515";
  // DEFAULT_CHARSET, VARIABLE_PITCH.
  font.CreateFont(17, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 2, face);
}

// The controls only get the handle, so the font must outlive them.
void SendFontToChildren(CWnd* window, CFont& font) {
  for (HWND child : orvo::ui::ChildrenOf(window->GetSafeHwnd())) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
  }
}

}  // namespace orvo::devmgr
