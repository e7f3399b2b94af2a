/*
 * Backs CComboBox with a QComboBox hosted in the window. Most changing methods send the matching
 * CB_ message, so DefWindowProc is the one place that edits the list; some readers query the
 * QComboBox directly. Item data is stored as a qulonglong under kDataRole. The parent hears only
 * choices and edits the user makes, not changes made by calls. Before Create, combo_ is null: the
 * readers return 0, -1, CB_ERR or empty text, and messages go to CWnd.
 */
#include "platform/ui/controls/combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <cstring>

namespace {

// Each entry keeps its item data under this role.
constexpr int kDataRole = Qt::UserRole + 1;

}  // namespace

CComboBox::CComboBox() = default;

CComboBox::~CComboBox() {
  if (m_hWnd) DestroyWindow();
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CWnd::Create(L"ComboBox", nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  combo_ = new QComboBox();
  // The low two style bits choose the kind. CBS_DROPDOWN and CBS_SIMPLE get an editable field; any
  // other kind offers only the list.
  const DWORD kind = style & 0x3;
  combo_->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
  // With NoInsert, pressing Enter in the field does not add an entry.
  combo_->setInsertPolicy(QComboBox::NoInsert);
  // The handlers capture the window handle and check IsWindow, so a signal that arrives after the
  // window is gone sends nothing.
  const HWND self = m_hWnd;
  // Only choices the user makes, with the mouse or the keys, are reported.
  QObject::connect(combo_, &QComboBox::activated, combo_, [self](int) {
    if (IsWindow(self)) orvo::ui::NotifyParentCommand(self, CBN_SELCHANGE);
  });
  if (QLineEdit* edit = combo_->lineEdit()) {
    QObject::connect(edit, &QLineEdit::textEdited, combo_, [self](const QString&) {
      if (IsWindow(self)) orvo::ui::NotifyParentCommand(self, CBN_EDITCHANGE);
    });
  }
  host_.Host(this, combo_);
  return TRUE;
}

int CComboBox::AddString(LPCWSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
int CComboBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::DeleteString(int index) { return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index))); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return combo_ ? combo_->count() : 0; }
// A negative Qt index means no selection and is reported as -1.
int CComboBox::GetCurSel() const { return combo_ && combo_->currentIndex() >= 0 ? combo_->currentIndex() : -1; }
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }

void CComboBox::GetLBText(int index, CString& text) const {
  text = combo_ && index >= 0 && index < combo_->count() ? CString(combo_->itemText(index).toStdWString()) : CString();
}

int CComboBox::FindStringExact(int start, LPCWSTR text) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                                                                      reinterpret_cast<LPARAM>(text)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  // An out-of-range index gives CB_ERR. An entry whose data was never set gives 0, because an
  // empty QVariant converts to 0.
  return combo_ && index >= 0 && index < combo_->count()
             ? static_cast<DWORD_PTR>(combo_->itemData(index, kDataRole).toULongLong())
             : static_cast<DWORD_PTR>(CB_ERR);
}

void CComboBox::SetWindowText(LPCWSTR text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void CComboBox::GetWindowText(CString& text) const {
  text = combo_ ? CString(combo_->currentText().toStdWString()) : CString();
}

// A new entry selects nothing by itself: the list stays without a choice
// until one is made.
void CComboBox::Insert(int at, const QString& text) {
  const bool none = combo_->currentIndex() < 0;
  combo_->insertItem(at, text);
  // Inserting into an empty QComboBox makes the first entry current; this line undoes that.
  if (none) combo_->setCurrentIndex(-1);
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT font = 0; host_.FontMessage(message, wParam, lParam, &font)) return font;
  if (!combo_) return CWnd::DefWindowProc(message, wParam, lParam);
  // A null lParam reads as empty text.
  const auto text = [lParam] { return QString::fromWCharArray(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L""); };
  // wParam goes through INT_PTR to int, so (WPARAM)-1 arrives as -1.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case CB_ADDSTRING: {
      int at = combo_->count();
      // With CBS_SORT, the new text goes after every entry that compares less than or equal to it,
      // ignoring case, so equal texts keep the order they were added. Adding "banana" to "apple",
      // "Cherry" lands at 1.
      if (GetStyle() & CBS_SORT) {
        at = 0;
        while (at < combo_->count() && QString::compare(combo_->itemText(at), text(), Qt::CaseInsensitive) <= 0) ++at;
      }
      Insert(at, text());
      return at;
    }
    case CB_INSERTSTRING: {
      // An out-of-range index, such as -1, appends the entry.
      const int at = index < 0 || index > combo_->count() ? combo_->count() : index;
      Insert(at, text());
      return at;
    }
    case CB_DELETESTRING:
      if (index < 0 || index >= combo_->count()) return CB_ERR;
      combo_->removeItem(index);
      // The answer is the number of entries left.
      return combo_->count();
    case CB_RESETCONTENT:
      combo_->clear();
      return 0;
    case CB_GETCOUNT:
      return combo_->count();
    case CB_GETCURSEL:
      return GetCurSel();
    case CB_SETCURSEL:
      // An out-of-range index clears the selection and answers CB_ERR. No CBN_SELCHANGE is sent,
      // because that comes only from activated.
      if (index < 0 || index >= combo_->count()) {
        combo_->setCurrentIndex(-1);
        return CB_ERR;
      }
      combo_->setCurrentIndex(index);
      return index;
    case CB_GETLBTEXT: {
      if (index < 0 || index >= combo_->count() || !lParam) return CB_ERR;
      const std::wstring item = combo_->itemText(index).toStdWString();
      // The copy includes the terminating null, so the caller's buffer must hold CB_GETLBTEXTLEN +
      // 1 characters.
      std::wmemcpy(reinterpret_cast<wchar_t*>(lParam), item.c_str(), item.size() + 1);
      return static_cast<LRESULT>(item.size());
    }
    case CB_GETLBTEXTLEN:
      if (index < 0 || index >= combo_->count()) return CB_ERR;
      return static_cast<LRESULT>(combo_->itemText(index).toStdWString().size());
    case CB_FINDSTRINGEXACT: {
      const int count = combo_->count();
      for (int k = 1; k <= count; ++k) {
        // The search starts after `start`, wraps around, and ends at `start` itself: with 4
        // entries, start 2 tries 3, 0, 1, 2, and start -1 tries 0 to 3. An empty list skips the
        // loop and answers CB_ERR.
        const int i = (index + k + count) % count;  // after `start`, wrapping
        if (QString::compare(combo_->itemText(i), text(), Qt::CaseInsensitive) == 0) return i;
      }
      return CB_ERR;
    }
    case CB_SETITEMDATA:
      if (index < 0 || index >= combo_->count()) return CB_ERR;
      combo_->setItemData(index, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)), kDataRole);
      return 0;
    case CB_GETITEMDATA:
      return static_cast<LRESULT>(GetItemData(index));
    case CB_LIMITTEXT:
      // 0 sets the limit to 32767. A list-only combo has no field, yet still answers TRUE.
      if (combo_->lineEdit()) combo_->lineEdit()->setMaxLength(wParam == 0 ? 32767 : static_cast<int>(wParam));
      return TRUE;
    case WM_SETTEXT:
      // An editable combo only sets its field text, without selecting an entry. A list-only combo
      // selects the first entry whose text matches exactly and case-sensitively; if none matches,
      // the selection stays and the answer is CB_ERR.
      if (combo_->isEditable()) {
        combo_->setEditText(text());
        return TRUE;
      }
      return combo_->findText(text()) >= 0 ? (combo_->setCurrentIndex(combo_->findText(text())), TRUE) : CB_ERR;
    default: {
      LRESULT result = 0;
      // Other messages go to host_ first, then to CWnd.
      if (host_.DefaultMessage(message, wParam, lParam, &result)) return result;
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
  }
}
