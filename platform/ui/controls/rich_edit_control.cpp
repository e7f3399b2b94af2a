/*
 * Implements the rich text field on a QTextEdit that takes plain text input. Selection,
 * replacement and formatting all work through the widget's text cursor, counting UTF-16 units of
 * the plain text. Formats are written from a CHARFORMAT's masked members and read back the same
 * way, with sizes converted between twips and points. Every method does nothing, or answers empty
 * or FALSE, once the widget is gone.
 */
#include "platform/ui/controls/rich_edit_control.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <cwchar>



namespace {

constexpr double kTwipsPerPoint = 20.0;

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF ToColorref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace

CRichEditCtrl::CRichEditCtrl() = default;

CRichEditCtrl::~CRichEditCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CWnd::Create(L"RichEdit20W", nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  edit_ = new QTextEdit();
  edit_->setAcceptRichText(false);
  host_.Host(this, edit_);
  return TRUE;
}

int CRichEditCtrl::GetTextLength() const {
  return edit_ ? static_cast<int>(edit_->toPlainText().size()) : 0;
}

CString CRichEditCtrl::GetText() const {
  return edit_ ? CString(edit_->toPlainText().toStdWString().c_str()) : CString();
}

void CRichEditCtrl::SetWindowText(LPCWSTR text) {
  if (edit_) edit_->setPlainText(QString::fromWCharArray(text ? text : L""));
}

void CRichEditCtrl::SetSel(long start, long end) {
  if (!edit_) return;
  const int length = GetTextLength();
  // A negative or too large position means the end, so SetSel(0, -1) selects the whole text.
  const auto clamp = [length](long p) { return p < 0 || p > length ? length : static_cast<int>(p); };
  QTextCursor cursor = edit_->textCursor();
  cursor.setPosition(clamp(start));
  // The anchor stays at start, so end may come before it.
  cursor.setPosition(clamp(end), QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
}

void CRichEditCtrl::ReplaceSel(LPCWSTR text) {
  if (!edit_) return;
  QTextCursor cursor = edit_->textCursor();
  // "\r\n" is one line break, as the field shows it.
  QString value = QString::fromWCharArray(text ? text : L"");
  value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The inserted text replaces the selection.
  cursor.insertText(value);
  edit_->setTextCursor(cursor);
}

BOOL CRichEditCtrl::SetSelectionCharFormat(const CHARFORMAT& format) {
  if (!edit_) return FALSE;
  QTextCharFormat f;
  if (format.dwMask & CFM_FACE) f.setFontFamilies({QString::fromWCharArray(format.szFaceName)});
  // 240 twips / 20 gives 12 points.
  if (format.dwMask & CFM_SIZE) f.setFontPointSize(format.yHeight / kTwipsPerPoint);
  if (format.dwMask & CFM_COLOR) f.setForeground(ToColor(format.crTextColor));
  if (format.dwMask & CFM_BOLD) f.setFontWeight((format.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (format.dwMask & CFM_UNDERLINE) f.setFontUnderline((format.dwEffects & CFE_UNDERLINE) != 0);
  QTextCursor cursor = edit_->textCursor();
  // The format goes onto the selected text, and onto the current format so that text typed next
  // uses it too.
  cursor.mergeCharFormat(f);
  edit_->mergeCurrentCharFormat(f);
  edit_->setTextCursor(cursor);
  return TRUE;
}

// The second argument is ignored; showing does not bring back a selection that was cleared.
void CRichEditCtrl::HideSelection(BOOL hide, BOOL) {
  if (!edit_) return;
  QTextCursor cursor = edit_->textCursor();
  if (hide) cursor.clearSelection();
  edit_->setTextCursor(cursor);
}

CHARFORMAT CRichEditCtrl::CharFormatAt(int position) const {
  CHARFORMAT format;
  if (!edit_) return format;
  QTextCursor cursor(edit_->document());
  // A cursor's format is that of the character before it, hence the + 1.
  cursor.setPosition(std::clamp(position + 1, 0, GetTextLength()));
  const QTextCharFormat f = cursor.charFormat();
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_UNDERLINE;
  format.yHeight = static_cast<LONG>(f.fontPointSize() * kTwipsPerPoint);
  format.crTextColor = ToColorref(f.foreground().color());
  format.dwEffects = (f.fontWeight() >= QFont::Bold ? CFE_BOLD : 0) | (f.fontUnderline() ? CFE_UNDERLINE : 0);
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty()) {
    const std::wstring face = families.front().toStdWString();
    // At most 31 characters are copied, so the last element keeps its zero.
    std::wcsncpy(format.szFaceName, face.c_str(), 31);
  }
  return format;
}

LRESULT CRichEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (host_.FontMessage(message, wParam, lParam, &result)) return result;
  // This control handles no messages of its own beyond the host's.
  if (edit_ && host_.DefaultMessage(message, wParam, lParam, &result)) return result;
  return CWnd::DefWindowProc(message, wParam, lParam);
}
