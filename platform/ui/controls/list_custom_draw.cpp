/*
 * Asks the list's parent through NM_CUSTOMDRAW how to paint the hosted tree. BeginPaint asks once
 * per paint, and paint asks per row and, when the answers allow it, per cell. The returned text
 * and background colours are applied before Qt's default painting, and grid lines are drawn after
 * it.
 */
#include "platform/ui/controls/list_custom_draw.h"

#include <QPainter>

namespace orvo::ui {

namespace {

QColor Q(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

LRESULT ListCustomDraw::Ask(DWORD stage, int row, int column, NMLVCUSTOMDRAW* draw) const {
  draw->nmcd.hdr.code = NM_CUSTOMDRAW;
  draw->nmcd.dwDrawStage = stage;
  // The prepaint question passes -1, which becomes row and column 0.
  draw->nmcd.dwItemSpec = static_cast<DWORD_PTR>(row < 0 ? 0 : row);
  draw->iSubItem = column < 0 ? 0 : column;
  // Once the list is destroyed the answer is CDRF_DODEFAULT.
  return IsWindow(list_) ? NotifyParent(list_, &draw->nmcd.hdr) : CDRF_DODEFAULT;
}

void ListCustomDraw::BeginPaint() {
  NMLVCUSTOMDRAW draw{};
  draw.clrText = draw.clrTextBk = CLR_DEFAULT;
  paintAnswer_ = Ask(CDDS_PREPAINT, -1, -1, &draw);
  // Reset, so the paint's first cell asks for its row.
  askedRow_ = -1;
}

void ListCustomDraw::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  if (paintAnswer_ & CDRF_NOTIFYITEMDRAW) {
    NMLVCUSTOMDRAW draw{};
    draw.clrText = draw.clrTextBk = CLR_DEFAULT;
    // A row is asked once per run of its cells: cells (3,0), (3,1), (3,2) ask about row 3 only at
    // (3,0).
    if (askedRow_ != index.row() || index.column() == 0) {
      rowAnswer_ = Ask(CDDS_ITEMPREPAINT, index.row(), 0, &draw);
      askedRow_ = index.row();
    }
    if (rowAnswer_ & CDRF_NOTIFYSUBITEMDRAW) {
      // Colours are reset, so the cell's answer alone sets them.
      draw.clrText = draw.clrTextBk = CLR_DEFAULT;
      Ask(CDDS_ITEMPREPAINT | CDDS_SUBITEM, index.row(), index.column(), &draw);
    }
    // The background is filled before default painting; the text colour also replaces the
    // selected-text colour.
    if (draw.clrTextBk != CLR_DEFAULT) painter->fillRect(option.rect, Q(draw.clrTextBk));
    if (draw.clrText != CLR_DEFAULT) {
      cell.palette.setColor(QPalette::Text, Q(draw.clrText));
      cell.palette.setColor(QPalette::HighlightedText, Q(draw.clrText));
    }
  }
  QStyledItemDelegate::paint(painter, cell, index);
  if (gridLines_) {
    painter->save();
    // Lines on each cell's right and bottom edges form the grid.
    painter->setPen(QColor(240, 240, 240).darker(115));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }
}

}  // namespace orvo::ui
