// The motion-setup display of a live view: which of the twelve motion
// cells are on, drawn over the picture, and the buttons that switch cells
// of the channel's motion-area mask on and off.
#include "platform/ui/gdi/dc.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/liveview/views/motion_grid.h"

namespace {

constexpr COLORREF kMotionCellColour = RGB(0, 0, 255);
constexpr int kMotionCellFrame = 2;  // pixels

// Four bars of kMotionCellFrame pixels lie inside the cell's edges, so each frame stays within its
// own cell.
void FrameCell(CDC* dc, const CRect& cell) {
  const int t = kMotionCellFrame;
  dc->FillSolidRect(cell.left, cell.top, cell.Width(), t, kMotionCellColour);
  dc->FillSolidRect(cell.left, cell.bottom - t, cell.Width(), t, kMotionCellColour);
  dc->FillSolidRect(cell.left, cell.top, t, cell.Height(), kMotionCellColour);
  dc->FillSolidRect(cell.right - t, cell.top, t, cell.Height(), kMotionCellColour);
}

}  // namespace

void CLiveviewWnd::SetMotionSetup(int on, int headerMotion) {
  m_motionSetup = on;
  m_headerMotion = headerMotion;
  Invalidate();
}

BYTE* CLiveviewWnd::MotionAreaSlice() const {
  // Channels 1 to 4 each own one kMotionAreaSliceBytes slice of the mask, and channel 3 starts two
  // slices in. Any other channel, or no mask, gives null, so nothing is drawn or changed.
  if (!m_motionAreas || m_channel < 1 || m_channel > 4) return nullptr;
  return m_motionAreas + (m_channel - 1) * kMotionAreaSliceBytes;
}

void CLiveviewWnd::DrawMotionGrid(CDC* dc, int width, int height) {
  BYTE header[kMotionHeaderBytes];
  const BYTE* record = nullptr;
  // In header mode the cells come from a copy of the current picture's header; otherwise they come
  // from the channel's mask slice.
  if (m_headerMotion)
    record = m_mjpeg.CopyMotionHeader(header) ? header : nullptr;
  else
    record = MotionAreaSlice();
  if (!record) return;
  for (int cell = 0; cell < kMotionGridColumns * kMotionGridRows; ++cell) {
    if (!IsMotionCellSet(record, cell)) continue;
    // Cells are numbered row by row. Edges are multiplied before dividing, so the cells tile
    // without gaps: a width of 100 over three columns gives edges 0, 33, 66 and 100.
    const int column = cell % kMotionGridColumns, row = cell / kMotionGridColumns;
    FrameCell(dc, CRect(column * width / kMotionGridColumns, row * height / kMotionGridRows,
                        (column + 1) * width / kMotionGridColumns, (row + 1) * height / kMotionGridRows));
  }
}

void CLiveviewWnd::ChangeMotionCell(CPoint point, bool on) {
  BYTE* slice = MotionAreaSlice();
  // The grid size stored at paint time is the view's size, so a click in view pixels maps to a
  // cell; a negative cell is skipped.
  const int cell = MotionCellAt(point, m_gridWidth, m_gridHeight);
  if (!slice || cell < 0) return;
  SetMotionCell(slice, cell, on);
  Invalidate();
}
