/*
 * Arranges a fixed array of CSiteDlg cells inside the layout dialog. InitLayout creates the cells
 * and places those the starting mode shows. SetMode and double-clicks then switch between the
 * selected cell alone (mode 1) and a multi-cell mode. In full screen, cells are placed by the
 * dialog's own client size instead of the saved area. m_nMode, m_nPreviousMode, m_nVisibleCount
 * and m_nSelected are shared by every placing method, so each switch hides the shown cells before
 * it changes the mode and places cells again.
 */
#include "player/liveview/page/layout_dlg.h"

#include "platform/ui/window/virtual_keys.h"
#include "player/core/player_messages.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/resources/resource.h"

namespace {
constexpr COLORREF kLayoutBackground = RGB(38, 37, 37);
}  // namespace

BEGIN_MESSAGE_MAP(CLayoutDlg, CDialog)
ON_MESSAGE(WM_TILE_SELECTED, &CLayoutDlg::OnTileSelected)
ON_MESSAGE(WM_VIEW_LBUTTONDBLCLK, &CLayoutDlg::OnViewDoubleClick)
ON_MESSAGE(WM_LEAVE_FULLSCREEN, &CLayoutDlg::OnLeaveFullScreen)
ON_MESSAGE(WM_CAMERA_EVENT, &CLayoutDlg::OnCameraEvent)
ON_MESSAGE(WM_FRAME_RATE_TOGGLE_ALL, &CLayoutDlg::OnFrameRateToggleAll)
ON_MESSAGE(WM_TILE_NOTIFY, &CLayoutDlg::OnTileNotify)
ON_MESSAGE(WM_TILE_CLOSE, &CLayoutDlg::OnTileClose)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CLayoutDlg::CLayoutDlg(CWnd* owner) : CDialog(IDD_LAYOUT_DIALOG, owner), m_Background(kLayoutBackground), m_pOwner(owner) {
  SetBackgroundColor(kLayoutBackground);
}

CLayoutDlg::~CLayoutDlg() {
  // Destroying the window runs OnDestroy, which already frees the cells. DestroyTiles then returns
  // at once because m_pCells is empty.
  if (m_hWnd) DestroyWindow();
  DestroyTiles();
}

CSiteDlg* CLayoutDlg::Cell(int index) const {
  // Null for any index outside 0..m_nCellCount-1 and before InitLayout, so callers test the result
  // instead of indexing m_pCells.
  return m_pCells && index >= 0 && index < m_nCellCount ? &m_pCells[index] : nullptr;
}

void CLayoutDlg::InitLayout(int cellCount, int eventDisplay, int unread, int alarmSound, int alarmBeepSeconds,
                            int frameRateDisplay, const CString& alarmSoundFile, int mode, int offsetX, int offsetY,
                            const CButtonInfo& area) {
  // Both modes start equal, so leaving the single-cell view has a mode to return to.
  m_nPreviousMode = m_nMode = mode;
  m_nVisibleCount = TilesForMode(mode);
  m_nOffsetX = offsetX;
  m_nOffsetY = offsetY;
  m_nCellCount = cellCount;
  m_Area = area;
  m_pCells = std::make_unique<CSiteDlg[]>(cellCount);
  for (int i = 0; i < cellCount; ++i) {
    ApplyCellSettings(i, eventDisplay, unread, alarmSound, alarmBeepSeconds, frameRateDisplay, alarmSoundFile);
    m_pCells[i].SetIdlePicture(IDB_IDLE_PICTURE);
    m_pCells[i].Create(IDD_SITE_DIALOG, this);
    m_pCells[i].m_nIndex = i;
  }
  // Only the first m_nVisibleCount cells are placed and shown; the rest are created but not shown
  // here. No repaint is asked because the cells are not yet visible.
  for (int i = 0; i < m_nVisibleCount && i < cellCount; ++i) {
    RECT rect;
    // GetTileRect returns FALSE for a mode the tile geometry does not know, and such a cell is
    // skipped.
    if (!GetTileRect(i, &rect)) continue;
    m_pCells[i].MoveWindow(&rect, FALSE);
    m_pCells[i].ShowWindow(SW_SHOW);
  }
}

void CLayoutDlg::ApplyCellSettings(int index, int eventDisplay, int unread, int alarmSound, int alarmBeepSeconds,
                                   int frameRateDisplay, const CString& alarmSoundFile) {
  CSiteDlg* cell = Cell(index);
  if (!cell) return;
  cell->m_nEventDisplay = eventDisplay;
  cell->m_nUnread = unread;
  cell->m_nAlarmSound = alarmSound;
  cell->m_nAlarmBeepSeconds = alarmBeepSeconds;
  cell->m_nFrameRateDisplay = frameRateDisplay;
  cell->m_strAlarmSoundFile = alarmSoundFile;
  if (CLiveviewWnd* view = cell->View()) {
    view->SetOption(OPTION_FRAME_RATE, frameRateDisplay);
    view->SetOption(OPTION_EVENT_ICONS, eventDisplay);
  }
}

BOOL CLayoutDlg::GetTileRect(int index, RECT* rect) const {
  // In full screen the client size recorded by OnSize and EnterFullScreen is used; otherwise the
  // area rectangle that InitLayout received.
  const int width = m_nFullScreen ? m_nClientWidth : m_Area.m_width;
  const int height = m_nFullScreen ? m_nClientHeight : m_Area.m_height;
  return TileRectInArea(m_nMode, index, width, height, rect);
}

void CLayoutDlg::HideVisibleCells() {
  // In mode 1 only the selected cell is shown, so it is the only one hidden.
  if (m_nMode == 1) {
    if (CSiteDlg* cell = SelectedCell()) cell->ShowWindow(SW_HIDE);
    return;
  }
  for (int i = 0; i < m_nVisibleCount; ++i)
    if (CSiteDlg* cell = Cell(i)) cell->ShowWindow(SW_HIDE);
}

// There are three cases. Going to single saves the current mode. Leaving single makes the new mode
// both current and previous. Moving between multi-cell modes places the cells directly. Hiding
// first keeps cells of a larger layout from staying on screen under a smaller one.
void CLayoutDlg::SetMode(int mode) {
  if (!m_pCells || mode == m_nMode) return;
  if (mode == 1) {
    HideVisibleCells();
    m_nPreviousMode = m_nMode;
    m_nMode = 1;
    ShowSelectedAlone();
  } else if (m_nMode == 1) {
    HideVisibleCells();
    // RestoreMultiLayout reads m_nPreviousMode, so that mode has to be the new one before the
    // call.
    m_nMode = m_nPreviousMode = mode;
    RestoreMultiLayout();
  } else {
    HideVisibleCells();
    m_nMode = m_nPreviousMode = mode;
    ShowMultiLayout();
  }
}

void CLayoutDlg::ShowSelectedAlone() {
  m_nMode = 1;
  m_nVisibleCount = 1;
  CSiteDlg* cell = SelectedCell();
  RECT rect;
  // Without a selected cell the mode still becomes 1 with one visible cell, but nothing is shown.
  if (!cell || !GetTileRect(0, &rect)) return;
  cell->MoveWindow(&rect, FALSE);
  cell->ShowWindow(SW_SHOW);
}

void CLayoutDlg::RestoreMultiLayout() {
  // If the saved mode is itself 1, as when the layout started in mode 1, the selected cell is
  // shown alone again.
  m_nMode = m_nPreviousMode;
  m_nVisibleCount = TilesForMode(m_nMode);
  if (m_nMode == 1) {
    ShowSelectedAlone();
  } else {
    for (int i = 0; i < m_nVisibleCount; ++i) {
      CSiteDlg* cell = Cell(i);
      RECT rect;
      if (!cell || !GetTileRect(i, &rect)) continue;
      cell->MoveWindow(&rect, TRUE);
      cell->ShowWindow(SW_SHOW);
    }
  }
  // Selection survives the switch; m_nSelected is unchanged, and only the cell's flag is set
  // again.
  if (CSiteDlg* cell = SelectedCell()) cell->m_nSelected = 1;
}

void CLayoutDlg::ShowMultiLayout() {
  m_nVisibleCount = TilesForMode(m_nMode);
  for (int i = 0; i < m_nVisibleCount; ++i) {
    CSiteDlg* cell = Cell(i);
    RECT rect;
    if (!cell || !GetTileRect(i, &rect)) continue;
    cell->MoveWindow(&rect, FALSE);
    cell->ShowWindow(SW_SHOW);
  }
}

LRESULT CLayoutDlg::OnViewDoubleClick(WPARAM wParam, LPARAM) {
  // The view forwards each button's double-click with only that button's flag kept, so only a left
  // double-click toggles here.
  if (!m_pCells || !(wParam & MK_LBUTTON)) return 0;
  HideVisibleCells();
  // ShowSelectedAlone leaves m_nPreviousMode untouched. In mode 4, one double-click shows the
  // selected cell alone, and the next restores mode 4.
  if (m_nMode == 1)
    RestoreMultiLayout();
  else
    ShowSelectedAlone();
  return 0;
}

LRESULT CLayoutDlg::OnTileSelected(WPARAM wParam, LPARAM) {
  if (!m_pCells) return 0;
  // wParam is the chosen cell's window handle. The matching cell is marked selected and its record
  // goes to the owner, while every other cell still marked is cleared and fully repainted with its
  // background erased.
  const HWND chosen = reinterpret_cast<HWND>(wParam);
  for (int i = 0; i < m_nCellCount; ++i) {
    CSiteDlg& cell = m_pCells[i];
    if (!cell.GetSafeHwnd()) continue;
    if (cell.GetSafeHwnd() == chosen) {
      cell.m_nSelected = 1;
      if (CLiveviewWnd* view = cell.View()) view->SetSelected(1);
      m_nSelected = i;
      cell.Invalidate(FALSE);
      // The message is posted, so the owner handles it later. lParam is the cell's record pointer,
      // which is null for an empty cell.
      if (OwnerExists())
        m_pOwner->PostMessage(WM_TILE_SELECTED, wParam, reinterpret_cast<LPARAM>(cell.m_pRecord));
    } else if (cell.m_nSelected) {
      cell.m_nSelected = 0;
      if (CLiveviewWnd* view = cell.View()) view->SetSelected(0);
      cell.Invalidate(TRUE);
    }
  }
  return 0;
}

void CLayoutDlg::PlaceShownCells(BOOL repaint) {
  // Follows the same split as HideVisibleCells: in mode 1 only the selected cell takes place 0.
  if (m_nMode == 1) {
    RECT rect;
    if (CSiteDlg* cell = SelectedCell(); cell && GetTileRect(0, &rect)) cell->MoveWindow(&rect, repaint);
    return;
  }
  for (int i = 0; i < m_nVisibleCount; ++i) {
    RECT rect;
    if (CSiteDlg* cell = Cell(i); cell && GetTileRect(i, &rect)) cell->MoveWindow(&rect, repaint);
  }
}

void CLayoutDlg::EnterFullScreen() {
  // The flag is set before the size is read, so GetTileRect switches to the client size of the
  // window the owner has already enlarged.
  m_nFullScreen = 1;
  CRect client;
  GetClientRect(client);
  m_nClientWidth = client.Width();
  m_nClientHeight = client.Height();
  PlaceShownCells(FALSE);
  SetFocus();
}

LRESULT CLayoutDlg::OnLeaveFullScreen(WPARAM, LPARAM) {
  // Reverses the owner's OnFullScreen. The layout goes back to the saved area plus the page
  // offsets, takes child style, stops being topmost and gets its owner as parent again. It stays
  // hidden while these changes are made.
  if (!m_pCells || !m_nFullScreen) return 0;
  m_nFullScreen = 0;
  ShowWindow(SW_HIDE);
  MoveWindow(m_Area.m_x + m_nOffsetX, m_Area.m_y + m_nOffsetY, m_Area.m_width, m_Area.m_height, TRUE);
  PlaceShownCells(FALSE);
  ModifyStyle(WS_POPUP | WS_CLIPSIBLINGS, WS_CHILD);
  SetTopMost(FALSE);
  SetParent(m_pOwner);
  ShowWindow(SW_SHOW);
  return 0;
}

// False once this window is gone or the owner's window no longer exists, and then notices are
// dropped.
bool CLayoutDlg::OwnerExists() const { return m_hWnd && m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()); }

LRESULT CLayoutDlg::OnCameraEvent(WPARAM wParam, LPARAM lParam) {
  if (OwnerExists()) m_pOwner->PostMessage(WM_CAMERA_EVENT, wParam, lParam);
  return 0;
}

LRESULT CLayoutDlg::OnFrameRateToggleAll(WPARAM, LPARAM) {
  for (int i = 0; i < CellCount(); ++i)
    if (m_pCells[i].GetSafeHwnd()) m_pCells[i].PostMessage(WM_FRAME_RATE_TOGGLE, 0, 0);
  return 0;
}

LRESULT CLayoutDlg::OnTileNotify(WPARAM wParam, LPARAM) {
  // The owner receives the selected cell's index in place of the original lParam.
  if (OwnerExists()) m_pOwner->SendMessage(WM_TILE_NOTIFY, wParam, m_nSelected);
  return 0;
}

void CLayoutDlg::ClearCell(CSiteDlg& cell) {
  // The view is stopped and the caption and record are dropped, while the cell and its window stay
  // for reuse.
  if (CLiveviewWnd* view = cell.View()) view->Stop();
  cell.m_strCaption.Empty();
  cell.UpdateCaption();
  // The cell's top strip: an empty rectangle, so nothing repaints.
  cell.m_pRecord = nullptr;
}

LRESULT CLayoutDlg::OnTileClose(WPARAM wParam, LPARAM) {
  CSiteDlg* cell = SelectedCell();
  // Only a cell holding a record is closed. The owner is told synchronously, with the selected
  // index, before the cell is cleared.
  if (!cell || !cell->m_pRecord) return 0;
  if (OwnerExists()) m_pOwner->SendMessage(WM_TILE_CLOSE, wParam, m_nSelected);
  ClearCell(*cell);
  return 0;
}

void CLayoutDlg::OnSize(UINT, int cx, int cy) {
  // Recorded in every state; GetTileRect reads it only while in full screen.
  m_nClientWidth = cx;
  m_nClientHeight = cy;
}

void CLayoutDlg::OnDestroy() { DestroyTiles(); }

// Every cell is hidden in one pass before any is destroyed. The reset frees the array, after which
// CellCount returns 0.
void CLayoutDlg::DestroyTiles() {
  if (!m_pCells) return;
  for (int i = 0; i < m_nCellCount; ++i)
    if (m_pCells[i].GetSafeHwnd()) m_pCells[i].ShowWindow(SW_HIDE);
  for (int i = 0; i < m_nCellCount; ++i)
    if (m_pCells[i].GetSafeHwnd()) m_pCells[i].DestroyWindow();
  m_pCells.reset();
}

void CLayoutDlg::PlayAllTiles() {
  // Cells without a window or a view are skipped.
  for (int i = 0; i < CellCount(); ++i)
    if (m_pCells[i].GetSafeHwnd() && m_pCells[i].View()) m_pCells[i].View()->Play();
}

void CLayoutDlg::StopAllTiles() {
  // Every view is asked to stop at once and none is waited for here: their
  // threads end together, on their own, and each view waits for its own
  // before it plays again or goes. Sixteen stops in turn held the window
  // for seconds.
  for (int i = 0; i < CellCount(); ++i)
    if (m_pCells[i].GetSafeHwnd() && m_pCells[i].View()) m_pCells[i].View()->RequestStop();
}

int CLayoutDlg::PlayingTileCount() const {
  int playing = 0;
  for (int i = 0; i < CellCount(); ++i)
    if (CLiveviewWnd* view = m_pCells[i].View(); view && view->ViewState() == VIEW_PLAYING) ++playing;
  return playing;
}

void CLayoutDlg::SetTileRecord(int index, CameraRecord* record) {
  // A negative index stands for the selected cell; -1, for example, uses m_nSelected.
  CSiteDlg* cell = Cell(index < 0 ? m_nSelected : index);
  if (!cell) return;
  cell->m_pRecord = record;
  if (CLiveviewWnd* view = cell->View()) view->Play();
}

void CLayoutDlg::RefreshTileNames() {
  for (int i = 0; i < CellCount(); ++i) {
    CSiteDlg& cell = m_pCells[i];
    if (!cell.GetSafeHwnd()) continue;
    // Cells without a record keep their caption text, but every cell's caption is redrawn.
    if (cell.m_pRecord) cell.m_strCaption = cell.m_pRecord->Name;
    cell.UpdateCaption();
  }
}

void CLayoutDlg::StopTilesByName(const CString& name) {
  // Cells are matched by caption, so every visible cell showing that name is cleared.
  for (int i = 0; i < m_nVisibleCount; ++i)
    if (CSiteDlg* cell = Cell(i); cell && cell->m_strCaption == name) ClearCell(*cell);
}

BOOL CLayoutDlg::PreTranslateMessage(MSG* msg) {
  // Enter and Escape are consumed here instead of reaching the dialog's default handling. They
  // only leave full screen, and OnLeaveFullScreen returns at once when not in full screen.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    OnLeaveFullScreen(0, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}
