// CCheckListCtrl: the device list's list control: rows with check boxes
// and, in the header of column 0, a check box that checks or clears every
// row and shows whether all rows are checked. CCheckHeadCtrl is that
// header.
#pragma once

#include "platform/ui/controls/header_control.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/list_control.h"
#include "platform/ui/gdi/gdi_objects.h"

// Images of the header's image list.
constexpr int HEADER_IMAGE_EMPTY = 0;
constexpr int HEADER_IMAGE_UNCHECKED = 1;
constexpr int HEADER_IMAGE_CHECKED = 2;

class CCheckHeadCtrl : public CHeaderCtrl {
 public:
  // HDN_ITEMCLICK on item 0 toggles its image and sets every row.
  void OnItemClick(const NMHEADER& click);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CCheckListCtrl : public CListCtrl {
 public:
  // Sets up the header check box; returns 1, also when called again.
  int InitHeaderCheckBox();
  // The image header item 0 shows (for the window and tests).
  int HeaderImage() const;

 protected:
  void OnItemChanged(const NMLISTVIEW& change);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool m_bInitialized = false;
  CImageList m_HeaderImages;
  CFont m_Font;
  CCheckHeadCtrl m_CheckHeader;
};
