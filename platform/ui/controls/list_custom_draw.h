// Custom drawing of a report list's rows: the list asks its parent with
// NM_CUSTOMDRAW before it paints (CDDS_PREPAINT), then, when asked to,
// before each row (CDDS_ITEMPREPAINT) and each cell (CDDS_ITEMPREPAINT |
// CDDS_SUBITEM), whose text and background colours the parent may set.
// Internal to the list control.
#pragma once

#include <QStyledItemDelegate>

#include "platform/ui/controls/control_messages.h"

constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;
constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
};

struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iSubItem;
};

namespace orvo::ui {

class ListCustomDraw : public QStyledItemDelegate {
 public:
  ListCustomDraw(HWND list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
  // A paint of the list begins: asks the parent what it wants to hear of.
  void BeginPaint();
  void SetGridLines(bool on) { gridLines_ = on; }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  LRESULT Ask(DWORD stage, int row, int column, NMLVCUSTOMDRAW* draw) const;

  HWND list_;
  LRESULT paintAnswer_ = CDRF_DODEFAULT;
  mutable int askedRow_ = -1;
  mutable LRESULT rowAnswer_ = CDRF_DODEFAULT;
  bool gridLines_ = false;
};

}  // namespace orvo::ui
