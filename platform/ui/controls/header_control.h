// CHeaderCtrl: the header of a report list. It is a window of its own (a
// child of the list, id 0) standing for the list's header row: its items
// are the list's columns, with texts, widths, formats and images from the
// image list it was given (HDM_SETIMAGELIST). A click on an item sends
// HDN_ITEMCLICK; the header sees it first (reflected as OCM_NOTIFY), then
// the list, which passes it on to its own parent.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/live_widget.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/window/wnd.h"

class QTreeWidget;

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;
constexpr UINT HDM_GETITEM = HDM_GETITEMW;
constexpr UINT HDM_SETITEM = HDM_SETITEMW;

constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_IMAGE = 0x0020;

constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_STRING = 0x4000;

struct HDITEM {
  UINT mask = 0;
  int cxy = 0;
  LPWSTR pszText = nullptr;
  HBITMAP hbm = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
  int iImage = 0;
  int iOrder = 0;
};

class CHeaderCtrl : public CWnd {
 public:
  CHeaderCtrl();
  ~CHeaderCtrl() override;

  int GetItemCount() const;
  BOOL GetItem(int index, HDITEM* item) const;
  BOOL SetItem(int index, HDITEM* item);
  CImageList* SetImageList(CImageList* list);
  // The image item `index` shows now, -1 for none (for tests).
  int ShownImage(int index) const;

  // The list's side: makes the header's window for the list's tree.
  BOOL CreateForList(CWnd* list, QTreeWidget* tree);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Extra {
    int fmt = HDF_STRING;
    int image = -1;
    LPARAM data = 0;
  };
  Extra& ExtraOf(int index);
  void ShowImage(int index);

  orvo::ui::LiveWidget<QTreeWidget> tree_{this};
  HIMAGELIST images_ = nullptr;
  CFont font_;
  CImageList* imageListObject_ = nullptr;
  std::vector<Extra> extras_;
};
