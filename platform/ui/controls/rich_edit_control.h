// CRichEditCtrl: a multi-line text field whose runs carry their own face,
// size, colour and weight, hosting a Qt text edit. Positions count
// characters; a selection is replaced by new text in the selection's
// character format.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/hosted_widget.h"
#include "platform/ui/controls/live_widget.h"
#include "platform/ui/window/wnd.h"

class QTextEdit;

constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFE_BOLD = 0x0001;
constexpr DWORD CFE_UNDERLINE = 0x0004;

// Character format: the members named by dwMask apply. yHeight is in
// twips (1/20 point).
struct CHARFORMATW {
  UINT cbSize = sizeof(CHARFORMATW);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  wchar_t szFaceName[32] = {};
};
using CHARFORMAT = CHARFORMATW;

class CRichEditCtrl : public CWnd {
 public:
  CRichEditCtrl();
  ~CRichEditCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetTextLength() const;
  CString GetText() const;
  void SetWindowText(LPCWSTR text);
  // Characters `start` to `end` (-1: the end of the text).
  void SetSel(long start, long end);
  void ReplaceSel(LPCWSTR text);
  BOOL SetSelectionCharFormat(const CHARFORMAT& format);
  void HideSelection(BOOL hide, BOOL permanent);
  // The character format at `position` (for tests and callers that read
  // back what they wrote).
  CHARFORMAT CharFormatAt(int position) const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  orvo::ui::LiveWidget<QTextEdit> edit_{this};
  orvo::ui::HostedWidget host_;
};
