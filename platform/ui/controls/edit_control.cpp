/*
 * Implements CEdit by hosting a QLineEdit in the control's window. Create builds the line from the
 * ES_ styles and hands it to host_. DefWindowProc then answers the text, selection, limit and
 * read-only messages from the line, and the public members reach it through SendMessage, so
 * handlers of those messages see them too. Font messages and the messages the line does not take
 * go to host_, then to CWnd.
 */
#include "platform/ui/controls/edit_control.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cstring>

#include "platform/ui/gdi/dc.h"

CEdit::CEdit() = default;

CEdit::~CEdit() {
  if (m_hWnd) DestroyWindow();
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // If the window cannot be made, no line edit is built and DefWindowProc keeps falling back to
  // CWnd.
  if (!CWnd::Create(L"Edit", nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  line_ = new QLineEdit();
  line_->setFrame(false);
  if (style & ES_CENTER) line_->setAlignment(Qt::AlignCenter);
  // ES_RIGHT is applied after ES_CENTER, so a style with both aligns right.
  if (style & ES_RIGHT) line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (style & ES_PASSWORD) line_->setEchoMode(QLineEdit::Password);
  if (style & ES_READONLY) line_->setReadOnly(true);
  // The validator is owned by the line and accepts digits only, the empty text included.
  if (style & ES_NUMBER) line_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), line_));
  if (style & WS_DISABLED) line_->setEnabled(false);
  // The lambda keeps the handle rather than this, and IsWindow stops the notification once the
  // window is gone. The connection's context is the line, so the connection ends when the line is
  // deleted.
  const HWND self = m_hWnd;
  QObject::connect(line_, &QLineEdit::textChanged, line_, [self] {
    if (IsWindow(self)) orvo::ui::NotifyParentCommand(self, EN_CHANGE);
  });
  host_.Host(this, line_);
  RefreshColors();
  return TRUE;
}

void CEdit::RefreshColors() {
  CWnd* parent = GetParent();
  if (!parent || !line_) return;
  CDC dc;
  // A memory DC gives the parent something to set its text colour on; the brush it answers gives
  // the field's background.
  dc.CreateCompatibleDC(nullptr);
  const auto brush = reinterpret_cast<HBRUSH>(
      parent->SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(m_hWnd)));
  // A parent that answers no brush leaves the line's palette as it was.
  if (!brush) return;
  auto qcolor = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
  QPalette palette = line_->palette();
  palette.setColor(QPalette::Text, qcolor(dc.GetTextColor()));
  palette.setColor(QPalette::Base, qcolor(brush->color));
  line_->setPalette(palette);
}

void CEdit::SetWindowText(LPCWSTR text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void CEdit::GetWindowText(CString& text) const {
  text = line_ ? CString(line_->text().toStdWString()) : CString();
}

void CEdit::SetSel(int start, int end, BOOL) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }

void CEdit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (!line_) return;
  if (line_->hasSelectedText()) {
    start = line_->selectionStart();
    end = line_->selectionEnd();
  } else {
    start = end = line_->cursorPosition();
  }
}

void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

void CEdit::LimitText(int max) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max), 0); }

BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly, 0)); }

// The characters of the editing keys act here, as a single-line edit's
// default processing does, so a handler that calls it has the new text when
// it returns. True when `ch` was one of them.
bool CEdit::EditingCharacter(wchar_t ch) {
  const bool writable = !line_->isReadOnly();
  switch (ch) {
    case 0x08:  // Backspace
      if (writable) line_->backspace();
      return true;
    case 0x09:  // Tab: a single-line field takes none
      return true;
    case 0x18:  // Ctrl+X
      if (writable) {
        line_->cut();
      } else {
        line_->copy();
      }
      return true;
    case 0x03:  // Ctrl+C
      line_->copy();
      return true;
    case 0x16:  // Ctrl+V
      if (writable) line_->paste();
      return true;
    case 0x1A:  // Ctrl+Z
      if (writable) line_->undo();
      return true;
    default:
      return false;
  }
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT font = 0;
  // Font messages come first, so the font is kept even before Create has made the line.
  if (host_.FontMessage(message, wParam, lParam, &font)) return font;
  if (!line_) return CWnd::DefWindowProc(message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      // EN_CHANGE goes out inside setText, and the parent's handler may
      // destroy the edit and free this object.
      const HWND self = m_hWnd;
      line_->setText(QString::fromWCharArray(text ? text : L""));
      // The caret goes to the start, so a text wider than the field shows
      // its beginning, as a desktop edit's does.
      if (IsWindow(self)) line_->setCursorPosition(0);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      const int max = static_cast<int>(wParam);
      if (!buffer || max <= 0) return 0;
      const std::wstring text = line_->text().toStdWString();
      // At most max-1 characters fit beside the terminator: max 4 with text "hello" copies "hel"
      // and returns 3.
      const int n = std::min(static_cast<int>(text.size()), max - 1);
      std::wmemcpy(buffer, text.data(), static_cast<size_t>(n));
      buffer[n] = L'\0';
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(line_->text().toStdWString().size());
    case EM_SETSEL: {
      const int length = static_cast<int>(line_->text().size());
      int start = static_cast<int>(static_cast<INT_PTR>(wParam));
      int end = static_cast<int>(lParam);
      // A start of -1 only removes the selection, whatever the end is.
      if (start == -1) {
        line_->deselect();
        return 0;
      }
      // An end of -1 or past the text means the text's end, so with "abc", SetSel(1,-1) selects
      // "bc". A start beyond the text is pulled back to its end.
      if (end == -1 || end > length) end = length;
      start = std::clamp(start, 0, length);
      // The caret goes to the end given second, as the selection's end.
      line_->setSelection(start, end - start);
      return 0;
    }
    case EM_GETSEL: {
      int start = 0;
      int end = 0;
      GetSel(start, end);
      // Either out pointer may be null; the return value also packs the start in the low word and
      // the end in the high word.
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      return MAKELPARAM(start, end);
    }
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      line_->insert(QString::fromWCharArray(text ? text : L""));
      return 0;
    }
    case EM_SCROLLCARET:
      return TRUE;
    case EM_LIMITTEXT:
      line_->setMaxLength(wParam == 0 ? 32767 : static_cast<int>(wParam));
      return 0;
    case EM_SETREADONLY:
      line_->setReadOnly(wParam != 0);
      return TRUE;
    case WM_ENABLE:
      line_->setEnabled(wParam != 0);
      return 0;
    case WM_CHAR:
      // Characters other than the editing keys are let through, so the line edit types them
      // itself.
      if (EditingCharacter(static_cast<wchar_t>(wParam))) return 0;
      host_.LetCharThrough();
      return 0;
    default: {
      LRESULT result = 0;
      // Left to the host: WM_SIZE fits the line to the window and WM_KEYDOWN lets the key through.
      // Anything the host does not take goes to CWnd.
      if (host_.DefaultMessage(message, wParam, lParam, &result)) return result;
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
  }
}
