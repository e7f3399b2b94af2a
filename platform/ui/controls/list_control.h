// CListCtrl: a report-style list view hosting a Qt tree view as a list:
// columns with a header (CHeaderCtrl, GetHeaderCtrl), rows of texts aligned
// as their column's format says, check boxes (LVS_EX_CHECKBOXES: state
// image 1 unchecked, 2 checked), grid lines, selection and item data.
// Changes of an item's state reach the parent as LVN_ITEMCHANGED, clicks as
// NM_CLICK and NM_DBLCLK (each seen first by the list itself, reflected as
// OCM_NOTIFY); the parent may colour rows and cells through NM_CUSTOMDRAW.
// The list shows a horizontal scroll bar when its columns are wider than
// it, unless WM_NCCALCSIZE took WS_HSCROLL away (see ModifyListStyle).
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/header_control.h"
#include "platform/ui/controls/hosted_widget.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/list_custom_draw.h"
#include "platform/ui/controls/live_widget.h"
#include "platform/ui/window/wnd.h"

class QTreeWidget;
class QTreeWidgetItem;

constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;

constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr DWORD LVS_EX_MULTIWORKAREAS = 0x2000;  // accepted without effect

constexpr int LVSIL_SMALL = 1;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
constexpr int LVNI_ALL = 0;
constexpr int LVNI_SELECTED = 0x0002;

constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT HDN_ITEMCLICKW = static_cast<UINT>(-322);
constexpr UINT HDN_ITEMCLICK = HDN_ITEMCLICKW;

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
using NMITEMACTIVATE = NMLISTVIEW;

struct NMHEADER {
  NMHDR hdr;
  int iItem;
  int iButton;
  void* pitem;
};

class CListCtrl : public CWnd {
 public:
  CListCtrl();
  ~CListCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  DWORD SetExtendedStyle(DWORD exStyle);
  DWORD GetExtendedStyle() const { return exStyle_; }
  int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  BOOL SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  int GetColumnCount() const;

  int InsertItem(int index, LPCWSTR text);
  // A row showing image `image` of the small image list before its text.
  int InsertItem(int index, LPCWSTR text, int image);
  // The small image list (LVSIL_SMALL); the list does not own it.
  CImageList* SetImageList(CImageList* images, int kind);
  // Colours of the list's background, its text and the text's background.
  BOOL SetBkColor(COLORREF colour);
  BOOL SetTextColor(COLORREF colour);
  BOOL SetTextBkColor(COLORREF colour);
  BOOL SetItemText(int item, int subItem, LPCWSTR text);
  CString GetItemText(int item, int subItem) const;
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  BOOL SetCheck(int item, BOOL check = TRUE);
  BOOL GetCheck(int item) const;
  BOOL SetItemState(int item, UINT state, UINT mask);
  UINT GetItemState(int item, UINT mask) const;
  int GetNextItem(int start, int flags) const;
  int GetSelectionMark() const;

  CHeaderCtrl* GetHeaderCtrl() const { return header_; }
  // Makes `header` (a class of the program's own, made for this list) the
  // list's header in place of the one it made itself: the programs'
  // stand-in for subclassing the header window.
  BOOL SubclassHeader(CHeaderCtrl* header);

  // Whether the horizontal scroll bar may show now.
  bool HorizontalBarShown() const;
  QTreeWidget* tree() const { return tree_; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The list's own record of WS_HSCROLL and WS_VSCROLL: a WM_NCCALCSIZE
  // handler may take them away before the default processing lays the
  // scroll bars out.
  void ModifyListStyle(DWORD remove, DWORD add);
  DWORD ListScrollStyle() const { return scrollStyle_; }

 private:
  QTreeWidgetItem* Item(int index) const;
  void UpdateScrollBars();
  void PassFontToHeader(HFONT font, LPARAM redraw);
  void NotifyChange(int item, UINT oldState, UINT newState);
  UINT StateOf(QTreeWidgetItem* item) const;
  void OnItemChanged(QTreeWidgetItem* item);
  void OnSelectionChanged();

  void AlignCells(QTreeWidgetItem* item) const;

  orvo::ui::LiveWidget<QTreeWidget> tree_{this};
  CImageList* smallImages_ = nullptr;
  orvo::ui::HostedWidget host_;
  CHeaderCtrl ownHeader_;
  CHeaderCtrl* header_ = nullptr;
  HWND headerHwnd_ = nullptr;
  orvo::ui::ListCustomDraw* draw_ = nullptr;
  std::vector<int> formats_;  // LVCFMT_* of each column
  DWORD exStyle_ = 0;
  DWORD scrollStyle_ = 0;
  bool quiet_ = false;
  std::vector<UINT> states_;  // last reported state of each row
};
