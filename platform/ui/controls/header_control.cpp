/*
 * Implements CHeaderCtrl as a window that answers HDM_ messages from the list's QTreeWidget. Texts
 * and widths live in the tree's header row, while each column's format, image index and data sit
 * in extras_, which grows on demand. Images come from the HIMAGELIST given with HDM_SETIMAGELIST
 * and are redrawn as header icons whenever an item or the list changes. Until CreateForList gives
 * it a tree, every message goes to CWnd.
 */
#include "platform/ui/controls/header_control.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>
#include <cstring>

#include "platform/ui/controls/control_paint.h"
#include "platform/ui/gdi/font_handle.h"

CHeaderCtrl::CHeaderCtrl() = default;

CHeaderCtrl::~CHeaderCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CHeaderCtrl::CreateForList(CWnd* list, QTreeWidget* tree) {
  // Creation works only once, and only for an existing list; the window gets an empty rectangle.
  if (m_hWnd || !list) return FALSE;
  tree_ = tree;
  // The header row itself is the tree's; this window only stands for it.
  return CWnd::Create(L"SysHeader32", nullptr, WS_CHILD, RECT{0, 0, 0, 0}, list, 0);
}

// SendMessage is not const, hence the cast; the count comes from the tree's columns.
int CHeaderCtrl::GetItemCount() const { return static_cast<int>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETITEMCOUNT)); }

BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
  return static_cast<BOOL>(
      const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::SetItem(int index, HDITEM* item) {
  return static_cast<BOOL>(SendMessage(HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* list) {
  // The object is kept only so the next call can return it; the header itself works from the
  // handle.
  CImageList* previous = imageListObject_;
  SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
  imageListObject_ = list;
  return previous;
}

CHeaderCtrl::Extra& CHeaderCtrl::ExtraOf(int index) {
  // An index past the end grows the vector with default entries (HDF_STRING, no image, data 0), so
  // asking for 3 with one entry makes four.
  if (static_cast<size_t>(index) >= extras_.size()) extras_.resize(static_cast<size_t>(index) + 1);
  return extras_[static_cast<size_t>(index)];
}

int CHeaderCtrl::ShownImage(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= extras_.size()) return -1;
  const Extra& e = extras_[static_cast<size_t>(index)];
  // An image shows only with HDF_IMAGE set, an image list present and the index inside that list;
  // anything else gives -1.
  return (e.fmt & HDF_IMAGE) && images_ && e.image >= 0 && e.image < static_cast<int>(images_->images.size())
             ? e.image
             : -1;
}

void CHeaderCtrl::ShowImage(int index) {
  if (!tree_) return;
  const int image = ShownImage(index);
  // An empty icon clears the column's image.
  tree_->headerItem()->setIcon(
      index, image < 0 ? QIcon() : QIcon(QPixmap::fromImage(images_->images[static_cast<size_t>(image)])));
}

LRESULT CHeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!tree_) return CWnd::DefWindowProc(message, wParam, lParam);
  const int index = static_cast<int>(wParam);
  switch (message) {
    case HDM_GETITEMCOUNT:
      return tree_->columnCount();
    case HDM_SETIMAGELIST: {
      const HIMAGELIST previous = images_;
      images_ = reinterpret_cast<HIMAGELIST>(lParam);
      // Every column's icon is redone against the new list, and a null list clears them all.
      for (int i = 0; i < tree_->columnCount(); ++i) ShowImage(i);
      return reinterpret_cast<LRESULT>(previous);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(images_);
    case HDM_GETITEMW: {
      auto* item = reinterpret_cast<HDITEM*>(lParam);
      if (!item || index < 0 || index >= tree_->columnCount()) return FALSE;
      const Extra& e = ExtraOf(index);
      if (item->mask & HDI_WIDTH) item->cxy = tree_->columnWidth(index);
      if (item->mask & HDI_FORMAT) item->fmt = e.fmt;
      if (item->mask & HDI_IMAGE) item->iImage = e.image;
      if (item->mask & HDI_LPARAM) item->lParam = e.data;
      if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0) {
        const std::wstring text = tree_->headerItem()->text(index).toStdWString();
        // The copy keeps room for the terminator, so cchTextMax 4 with "Name" gives "Nam".
        const size_t n = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::wmemcpy(item->pszText, text.data(), n);
        item->pszText[n] = L'\0';
      }
      return TRUE;
    }
    case HDM_SETITEMW: {
      const auto* item = reinterpret_cast<const HDITEM*>(lParam);
      if (!item || index < 0 || index >= tree_->columnCount()) return FALSE;
      Extra& e = ExtraOf(index);
      if (item->mask & HDI_WIDTH) tree_->setColumnWidth(index, item->cxy);
      if (item->mask & HDI_FORMAT) e.fmt = item->fmt;
      if (item->mask & HDI_IMAGE) e.image = item->iImage;
      if (item->mask & HDI_LPARAM) e.data = item->lParam;
      // A null text leaves the column's text as it was, even with HDI_TEXT set.
      if ((item->mask & HDI_TEXT) && item->pszText) tree_->headerItem()->setText(index, QString::fromWCharArray(item->pszText));
      // Redone after the fields change, so a new format or image shows at once.
      ShowImage(index);
      return TRUE;
    }
    case WM_SETFONT:
      // The header row's text. The list sends each font it is sent on
      // here, so one given to the header itself lasts until the list's next.
      orvo::ui::CopyFontFromHandle(reinterpret_cast<HFONT>(wParam), font_);
      // A null font gives the header Qt's default font.
      tree_->header()->setFont(font_.GetSafeHandle() ? font_.GetSafeHandle()->font : QFont());
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_.GetSafeHandle());
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
