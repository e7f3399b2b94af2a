/*
 * The device list's check-box control and its header. A click on header item 0 flips the header
 * image and gives every row the matching check state. Each row state change recomputes whether all
 * rows are checked and updates the header image. InitHeaderCheckBox must run before the header
 * reacts.
 */
#include "devicemanager/windows/check_list_ctrl.h"

#include "devicemanager/resources/resource.h"

namespace {

int ItemImage(const CHeaderCtrl& header, int index) {
  HDITEM item;
  item.mask = HDI_IMAGE;
  return header.GetItem(index, &item) ? item.iImage : -1;
}

void SetItemImage(CHeaderCtrl& header, int index, int image) {
  HDITEM item;
  item.mask = HDI_IMAGE | HDI_FORMAT;
  if (!header.GetItem(index, &item)) return;
  item.fmt |= HDF_IMAGE;
  item.iImage = image;
  header.SetItem(index, &item);
}

}  // namespace

void CCheckHeadCtrl::OnItemClick(const NMHEADER& click) {
  if (click.iItem != 0) return;
  // Anything but the unchecked image (checked, empty, or -1 on failure) turns into unchecked.
  const int image = ItemImage(*this, 0) == HEADER_IMAGE_UNCHECKED ? HEADER_IMAGE_CHECKED : HEADER_IMAGE_UNCHECKED;
  SetItemImage(*this, 0, image);
  auto* list = dynamic_cast<CListCtrl*>(GetParent());
  if (!list) return;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    // Header images 1 and 2 double as the list's state image indexes, where 1 shows an unchecked
    // box and 2 a checked one.
    list->SetItemState(row, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(image)), LVIS_STATEIMAGEMASK);
  }
}

LRESULT CCheckHeadCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == OCM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == HDN_ITEMCLICK) {
    OnItemClick(*reinterpret_cast<NMHEADER*>(lParam));
  }
  return CHeaderCtrl::DefWindowProc(message, wParam, lParam);
}

int CCheckListCtrl::InitHeaderCheckBox() {
  // The guard prevents the header from being subclassed a second time.
  if (m_bInitialized) return 1;
  SubclassHeader(&m_CheckHeader);
  // The images are 16 pixels wide, the list grows by 3, and magenta is the transparent colour.
  m_HeaderImages.Create(IDB_HEADER_CHECKS, 16, 3, RGB(255, 0, 255));
  m_CheckHeader.SetImageList(&m_HeaderImages);
  SetItemImage(m_CheckHeader, 0, HEADER_IMAGE_UNCHECKED);
  m_bInitialized = true;
  return 1;
}

// Returns -1 when the header item cannot be read.
int CCheckListCtrl::HeaderImage() const { return ItemImage(m_CheckHeader, 0); }

void CCheckListCtrl::OnItemChanged(const NMLISTVIEW& change) {
  // Changes before setup and changes that do not touch the state are ignored.
  if (!m_bInitialized || !(change.uChanged & LVIF_STATE)) return;
  // An empty list counts as all checked and shows the checked image.
  bool allChecked = true;
  for (int row = 0; row < GetItemCount(); ++row) {
    if (!GetCheck(row)) {
      allChecked = false;
      break;
    }
  }
  SetItemImage(m_CheckHeader, 0, allChecked ? HEADER_IMAGE_CHECKED : HEADER_IMAGE_UNCHECKED);
}

LRESULT CCheckListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == OCM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGED) {
    OnItemChanged(*reinterpret_cast<NMLISTVIEW*>(lParam));
    return 0;  // the parent hears it too
  }
  // Strips WS_HSCROLL before the non-client area is computed, so no horizontal scroll bar takes
  // room.
  if (message == WM_NCCALCSIZE) ModifyListStyle(WS_HSCROLL, 0);
  return CListCtrl::DefWindowProc(message, wParam, lParam);
}
