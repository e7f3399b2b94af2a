/*
 * Hosts a QTreeWidget as a report-style list view, with top-level items as rows, and turns the
 * tree's signals into the notifications a list view sends its parent. states_ keeps each row's
 * last reported selected, focused and check state. OnItemChanged sends LVN_ITEMCHANGED only when
 * that state really changed, and quiet_ mutes it while the list edits rows itself. Each signal
 * handler checks the window handle first, because a parent's handler may have destroyed the list.
 * A header made for the tree receives every font the list is sent, and DefWindowProc passes the
 * header's notifications on to the list's parent.
 */
#include "platform/ui/controls/list_control.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// Each row keeps its item data in the first column under this role.
constexpr int kDataRole = Qt::UserRole + 1;

// Any format other than LVCFMT_RIGHT or LVCFMT_CENTER, LVCFMT_LEFT included, aligns left; rows are
// always centred vertically.
Qt::Alignment AlignmentOf(int format) {
  const Qt::Alignment h = format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
  return h | Qt::AlignVCenter;
}

// Tells the custom drawing that a paint of the list begins.
class PaintWatcher : public QObject {
 public:
  PaintWatcher(orvo::ui::ListCustomDraw* draw, QObject* parent) : QObject(parent), draw_(draw) {}

 protected:
  // Returns false, so the paint still reaches the viewport; the watcher only gives ListCustomDraw
  // its once-per-paint question before any cell is drawn.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) draw_->BeginPaint();
    return false;
  }

 private:
  orvo::ui::ListCustomDraw* draw_;
};

}  // namespace

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CWnd::Create(L"SysListView32", nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  tree_ = new QTreeWidget();
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  // The tree starts without columns; InsertColumn adds them.
  tree_->setColumnCount(0);
  tree_->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
  tree_->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
  // Without stretching, each column keeps the width it is given, and UpdateScrollBars sums those
  // widths.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
  // The handlers capture the handle as well as this, and read this only while IsWindow(self)
  // holds, since the window may be gone when the tree signals.
  const HWND self = m_hWnd;
  QObject::connect(tree_, &QTreeWidget::itemChanged, tree_, [this, self](QTreeWidgetItem* item, int) {
    if (IsWindow(self)) OnItemChanged(item);
  });
  QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, tree_, [this, self] {
    if (IsWindow(self)) OnSelectionChanged();
  });
  // Shared by NM_CLICK and NM_DBLCLK: iItem is the row's index and iSubItem the clicked column.
  auto click = [this, self](UINT code, QTreeWidgetItem* item, int column) {
    if (!IsWindow(self)) return;
    NMITEMACTIVATE activate{};
    activate.hdr.code = code;
    activate.iItem = tree_->indexOfTopLevelItem(item);
    activate.iSubItem = column;
    orvo::ui::NotifyParent(self, &activate.hdr);
  };
  QObject::connect(tree_, &QTreeWidget::itemClicked, tree_,
                   [click](QTreeWidgetItem* item, int column) { click(NM_CLICK, item, column); });
  QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_,
                   [click](QTreeWidgetItem* item, int column) { click(NM_DBLCLK, item, column); });
  // Sent through the header's window rather than the list's, so hwndFrom names the header.
  QObject::connect(tree_->header(), &QHeaderView::sectionClicked, tree_, [this, self](int section) {
    if (!IsWindow(self) || !IsWindow(headerHwnd_)) return;
    NMHEADER header{};
    header.hdr.code = HDN_ITEMCLICK;
    header.iItem = section;
    orvo::ui::NotifyParent(headerHwnd_, &header.hdr);
  });
  // A wider or narrower column can change whether the columns overflow the client area.
  QObject::connect(tree_->header(), &QHeaderView::sectionResized, tree_, [this, self] {
    if (IsWindow(self)) UpdateScrollBars();
  });
  draw_ = new orvo::ui::ListCustomDraw(self, tree_);
  tree_->setItemDelegate(draw_);
  // Cells are painted in the viewport's paint events, so the filter goes there; the watcher is a
  // child of tree_ and is deleted with it.
  tree_->viewport()->installEventFilter(new PaintWatcher(draw_, tree_));
  host_.Host(this, tree_);
  if (!ownHeader_.CreateForList(this, tree_)) return FALSE;
  // header_ and headerHwnd_ are set only once the header window exists.
  header_ = &ownHeader_;
  headerHwnd_ = ownHeader_.GetSafeHwnd();
  // The font the list got while being made (a dialog's) is the header's too.
  PassFontToHeader(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), FALSE);
  UpdateScrollBars();
  return TRUE;
}

BOOL CListCtrl::SubclassHeader(CHeaderCtrl* header) {
  if (!tree_ || !header || header == header_) return FALSE;
  // The header row keeps the font it showed: taken over, it is the same
  // header.
  const auto shown = IsWindow(headerHwnd_) ? reinterpret_cast<HFONT>(SendMessageW(headerHwnd_, WM_GETFONT, 0, 0)) : nullptr;
  if (!header->CreateForList(this, tree_)) return FALSE;
  if (shown) header->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(shown), FALSE);
  // The old header goes only after the new one was made, so a failed CreateForList leaves it in
  // place.
  ownHeader_.DestroyWindow();
  header_ = header;
  headerHwnd_ = header->GetSafeHwnd();
  return TRUE;
}

void CListCtrl::AlignCells(QTreeWidgetItem* item) const {
  // Only columns that have a format get an alignment; formats_ holds one entry per column.
  for (size_t c = 0; c < formats_.size(); ++c) item->setTextAlignment(static_cast<int>(c), AlignmentOf(formats_[c]));
}

QTreeWidgetItem* CListCtrl::Item(int index) const {
  // Null for an index out of range or before Create; most accessors rely on this check.
  return tree_ && index >= 0 && index < tree_->topLevelItemCount() ? tree_->topLevelItem(index) : nullptr;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
  const DWORD previous = exStyle_;
  exStyle_ = exStyle;
  if (!tree_) return previous;
  tree_->setSelectionBehavior((exStyle & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                                : QAbstractItemView::SelectItems);
  draw_->SetGridLines((exStyle & LVS_EX_GRIDLINES) != 0);
  // Only a change of the check box bit touches rows: turning it on gives every row an unchecked
  // box, and turning it off removes the check state so GetCheck and StateOf see no box. This runs
  // under quiet_, so the toggle sends no LVN_ITEMCHANGED.
  if ((exStyle ^ previous) & LVS_EX_CHECKBOXES) {
    quiet_ = true;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = tree_->topLevelItem(i);
      if (exStyle & LVS_EX_CHECKBOXES) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
      } else {
        item->setData(0, Qt::CheckStateRole, QVariant());
      }
      // states_ holds one entry per row, so it is refreshed here to keep the next change report
      // correct.
      states_[static_cast<size_t>(i)] = StateOf(item);
    }
    quiet_ = false;
  }
  return previous;
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int) {
  if (!tree_) return -1;
  const int count = tree_->columnCount();
  // Out-of-range positions are clamped: column 7 in a 3-column list becomes 3 (appended), and -2
  // becomes 0.
  column = std::clamp(column, 0, count);
  QStringList labels;
  // The headings are rebuilt as a whole, with the new one inserted at its place.
  for (int i = 0; i < count; ++i) labels << tree_->headerItem()->text(i);
  labels.insert(column, QString::fromWCharArray(heading ? heading : L""));
  tree_->setColumnCount(count + 1);
  tree_->setHeaderLabels(labels);
  tree_->headerItem()->setTextAlignment(column, AlignmentOf(format));
  // formats_ stays parallel to the columns; AlignCells relies on that.
  formats_.insert(formats_.begin() + column, format);
  quiet_ = true;
  // setTextAlignment emits itemChanged, and quiet_ keeps OnItemChanged from handling each row.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) AlignCells(tree_->topLevelItem(i));
  quiet_ = false;
  // A width of -1, the default, keeps the tree's own width for the column.
  if (width >= 0) tree_->setColumnWidth(column, width);
  UpdateScrollBars();
  return column;
}

BOOL CListCtrl::DeleteColumn(int column) {
  if (!tree_ || column < 0 || column >= tree_->columnCount()) return FALSE;
  QStringList labels;
  for (int i = 0; i < tree_->columnCount(); ++i) {
    if (i != column) labels << tree_->headerItem()->text(i);
  }
  // Texts move one column left before the last column is dropped: deleting column 1 of A, B, C
  // copies C into column 1, then A, C remain. This runs without quiet_; OnItemChanged finds each
  // row's state unchanged and reports nothing.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    for (int c = column; c + 1 < tree_->columnCount(); ++c) item->setText(c, item->text(c + 1));
  }
  tree_->setColumnCount(tree_->columnCount() - 1);
  tree_->setHeaderLabels(labels);
  formats_.erase(formats_.begin() + column);
  UpdateScrollBars();
  return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  if (!tree_ || column < 0 || column >= tree_->columnCount()) return FALSE;
  tree_->setColumnWidth(column, width);
  UpdateScrollBars();
  return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const { return tree_ ? tree_->columnWidth(column) : 0; }

int CListCtrl::GetColumnCount() const { return tree_ ? tree_->columnCount() : 0; }

int CListCtrl::InsertItem(int index, LPCWSTR text) {
  if (!tree_) return -1;
  // An index past the end appends; the returned index is where the row really went.
  index = std::clamp(index, 0, tree_->topLevelItemCount());
  quiet_ = true;
  auto* item = new QTreeWidgetItem();
  item->setText(0, QString::fromWCharArray(text ? text : L""));
  AlignCells(item);
  if (exStyle_ & LVS_EX_CHECKBOXES) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }
  tree_->insertTopLevelItem(index, item);
  // quiet_ covers setText and setCheckState above, and states_ gets the row's entry at the same
  // index.
  states_.insert(states_.begin() + index, StateOf(item));
  quiet_ = false;
  return index;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCWSTR text) {
  QTreeWidgetItem* row = Item(item);
  // The max lets column 0's text be set even before any column is inserted.
  if (!row || subItem < 0 || subItem >= std::max(tree_->columnCount(), 1)) return FALSE;
  quiet_ = true;
  row->setText(subItem, QString::fromWCharArray(text ? text : L""));
  quiet_ = false;
  return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  QTreeWidgetItem* row = Item(item);
  return row ? CString(row->text(subItem).toStdWString()) : CString();
}

BOOL CListCtrl::DeleteItem(int item) {
  QTreeWidgetItem* row = Item(item);
  if (!row) return FALSE;
  quiet_ = true;
  // takeTopLevelItem only detaches the row; delete frees it. states_ loses the same index.
  delete tree_->takeTopLevelItem(item);
  states_.erase(states_.begin() + item);
  quiet_ = false;
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  if (!tree_) return FALSE;
  quiet_ = true;
  // clear deletes every row; states_ is emptied to match.
  tree_->clear();
  states_.clear();
  quiet_ = false;
  return TRUE;
}

int CListCtrl::GetItemCount() const { return tree_ ? tree_->topLevelItemCount() : 0; }

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  QTreeWidgetItem* row = Item(item);
  if (!row) return FALSE;
  quiet_ = true;
  // Stored as qulonglong and read back the same way by GetItemData; a row without data gives 0.
  row->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
  quiet_ = false;
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  QTreeWidgetItem* row = Item(item);
  return row ? static_cast<DWORD_PTR>(row->data(0, kDataRole).toULongLong()) : 0;
}

BOOL CListCtrl::SetCheck(int item, BOOL check) {
  QTreeWidgetItem* row = Item(item);
  // Fails unless the list shows check boxes. Runs without quiet_, so the parent hears of the
  // change.
  if (!row || !(exStyle_ & LVS_EX_CHECKBOXES)) return FALSE;
  row->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);  // reported by OnItemChanged
  return TRUE;
}

BOOL CListCtrl::GetCheck(int item) const {
  QTreeWidgetItem* row = Item(item);
  // A row without a check box reports unchecked.
  return row && row->data(0, Qt::CheckStateRole).isValid() && row->checkState(0) == Qt::Checked;
}

UINT CListCtrl::StateOf(QTreeWidgetItem* item) const {
  // A selected, checked row gives LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(2) = 0x2002; unchecked it
  // is 0x1002; without a box it has no state image bits.
  UINT state = 0;
  if (item->isSelected()) state |= LVIS_SELECTED;
  if (tree_->currentItem() == item) state |= LVIS_FOCUSED;
  if (item->data(0, Qt::CheckStateRole).isValid())
    state |= INDEXTOSTATEIMAGEMASK(item->checkState(0) == Qt::Checked ? 2 : 1);
  return state;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  QTreeWidgetItem* row = Item(item);
  if (!row) return FALSE;
  // Each change is reported as it happens, and the parent's LVN_ITEMCHANGED
  // handler may destroy the list and free this object: the window is asked
  // after before anything of it is read.
  const HWND self = m_hWnd;
  if (mask & LVIS_SELECTED) row->setSelected((state & LVIS_SELECTED) != 0);
  if (!IsWindow(self)) return TRUE;
  // Focus can only be given: LVIS_FOCUSED in the mask with a clear state does nothing. NoUpdate
  // leaves the selection alone.
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) tree_->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
  if (!IsWindow(self)) return TRUE;
  // Only state image 2 checks; any other value, 0 included, unchecks.
  if ((mask & LVIS_STATEIMAGEMASK) && (exStyle_ & LVS_EX_CHECKBOXES))
    row->setCheckState(0, (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
  QTreeWidgetItem* row = Item(item);
  return row ? StateOf(row) & mask : 0;
}

int CListCtrl::GetNextItem(int start, int flags) const {
  // The search begins after `start`, so -1 starts at row 0; without LVNI_SELECTED the next row is
  // returned; -1 when none is left.
  for (int i = start + 1; i < GetItemCount(); ++i) {
    if (!(flags & LVNI_SELECTED) || Item(i)->isSelected()) return i;
  }
  return -1;
}

int CListCtrl::GetSelectionMark() const {
  // The current item's row, or -1 when there is none.
  return tree_ && tree_->currentItem() ? tree_->indexOfTopLevelItem(tree_->currentItem()) : -1;
}

void CListCtrl::NotifyChange(int item, UINT oldState, UINT newState) {
  NMLISTVIEW change{};
  change.hdr.code = LVN_ITEMCHANGED;
  change.iItem = item;
  change.uOldState = oldState;
  change.uNewState = newState;
  change.uChanged = LVIF_STATE;
  // lParam carries the row's item data to the parent.
  change.lParam = static_cast<LPARAM>(GetItemData(item));
  orvo::ui::NotifyParent(m_hWnd, &change.hdr);
}

void CListCtrl::OnItemChanged(QTreeWidgetItem* item) {
  // Rows changed by the list itself arrive while quiet_ is set and are ignored; the bounds check
  // drops items states_ does not track.
  if (quiet_) return;
  const int index = tree_->indexOfTopLevelItem(item);
  if (index < 0 || static_cast<size_t>(index) >= states_.size()) return;
  const UINT now = StateOf(item);
  // The new state is recorded before the parent is told, so a nested call sees it as already
  // reported.
  const UINT before = std::exchange(states_[static_cast<size_t>(index)], now);
  if (now != before) NotifyChange(index, before, now);
}

void CListCtrl::OnSelectionChanged() {
  // A parent's LVN_ITEMCHANGED handler may destroy the list and free this
  // object: the window is asked after before anything of it is read.
  const HWND self = m_hWnd;
  // One selection change may touch many rows, so each row is compared with its record; the loop
  // stops once the window is gone.
  for (int i = 0; IsWindow(self) && i < GetItemCount(); ++i) OnItemChanged(Item(i));
}

// Changes only the list's own record; the tree's scroll bar policy follows it at the next
// WM_NCCALCSIZE.
void CListCtrl::ModifyListStyle(DWORD remove, DWORD add) { scrollStyle_ = (scrollStyle_ & ~remove) | add; }

// Like the system's list, it asks for WS_HSCROLL when its columns are wider
// than its client area, then lets WM_NCCALCSIZE settle the frame.
void CListCtrl::UpdateScrollBars() {
  if (!tree_) return;
  int columns = 0;
  // Columns of 120 and 200 in a 300-wide client sum to 320, so WS_HSCROLL is asked for.
  for (int i = 0; i < tree_->columnCount(); ++i) columns += tree_->columnWidth(i);
  CRect client;
  GetClientRect(&client);
  ModifyListStyle(WS_HSCROLL, columns > client.Width() ? WS_HSCROLL : 0);
  // Sent through the window procedure, so a WM_NCCALCSIZE handler can change the record before
  // DefWindowProc applies it.
  SendMessage(WM_NCCALCSIZE, FALSE, 0);
}

// A list view sends every font it is sent on to its header, so a font the
// header was given directly lasts only until the list's next one.
void CListCtrl::PassFontToHeader(HFONT font, LPARAM redraw) {
  if (IsWindow(headerHwnd_)) SendMessageW(headerHwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

bool CListCtrl::HorizontalBarShown() const {
  // ScrollBarAsNeeded counts as shown even when the columns fit.
  return tree_ && tree_->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Fonts are handled before the tree check, so a font sent before the tree exists is kept too.
  if (host_.FontMessage(message, wParam, lParam, &result)) {
    if (message == WM_SETFONT) PassFontToHeader(reinterpret_cast<HFONT>(wParam), lParam);
    return result;
  }
  if (!tree_) return CWnd::DefWindowProc(message, wParam, lParam);
  if (host_.DefaultMessage(message, wParam, lParam, &result)) {
    // A new size may change whether the columns overflow.
    if (message == WM_SIZE) UpdateScrollBars();
    return result;
  }
  if (message == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == headerHwnd_) {
    // The header's notifications go on to the list's parent.
    CWnd* parent = GetParent();
    // Without a parent the notification is answered with 0.
    return parent ? parent->SendMessage(WM_NOTIFY, wParam, lParam) : 0;
  }
  if (message == WM_NCCALCSIZE) {
    // Whatever record the handlers left decides the tree's policy; no default frame calculation
    // follows.
    tree_->setHorizontalScrollBarPolicy((scrollStyle_ & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  const int row = InsertItem(index, text);
  QTreeWidgetItem* item = Item(row);
  const HIMAGELIST list = smallImages_ ? smallImages_->GetSafeHandle() : nullptr;
  // With no image list or an index out of range, the row has text only.
  if (item && list && image >= 0 && image < static_cast<int>(list->images.size())) {
    item->setIcon(0, QIcon(QPixmap::fromImage(list->images[static_cast<std::size_t>(image)])));
    // The tree's icon size follows the list's image size.
    tree_->setIconSize(QSize(list->width, list->height));
  }
  return row;
}

CImageList* CListCtrl::SetImageList(CImageList* images, int kind) {
  // Only the small list is kept; any other kind returns null and changes nothing.
  if (kind != LVSIL_SMALL) return nullptr;
  CImageList* previous = smallImages_;
  smallImages_ = images;
  return previous;
}

namespace {
BOOL SetListColour(QTreeWidget* tree, QPalette::ColorRole role, COLORREF colour) {
  if (!tree) return FALSE;
  // The tree's palette is copied, one role changed and the copy set back.
  QPalette palette = tree->palette();
  palette.setColor(role, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  tree->setPalette(palette);
  return TRUE;
}
}  // namespace

BOOL CListCtrl::SetBkColor(COLORREF colour) { return SetListColour(tree_, QPalette::Base, colour); }
BOOL CListCtrl::SetTextColor(COLORREF colour) { return SetListColour(tree_, QPalette::Text, colour); }
BOOL CListCtrl::SetTextBkColor(COLORREF colour) { return SetListColour(tree_, QPalette::AlternateBase, colour); }
