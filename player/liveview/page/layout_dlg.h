// The tile layout of the live page: sixteen camera cells placed in one of
// seven layouts with one-pixel gaps on a dark background. It keeps the
// selected cell, toggles between that cell alone and the layout on a
// double-click, becomes a full-screen window over a monitor and back, and
// passes the cells' notices to its owner.
#pragma once

#include <memory>

#include "platform/ui/dialog.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "player/core/camera_record.h"
#include "player/core/button_info.h"
#include "player/liveview/page/site_dlg.h"
#include "player/liveview/page/tile_geometry.h"

class CLayoutDlg : public CDialog {
 public:
  explicit CLayoutDlg(CWnd* owner);
  ~CLayoutDlg() override;

  void InitLayout(int cellCount, int eventDisplay, int unread, int alarmSound, int alarmBeepSeconds,
                  int frameRateDisplay, const CString& alarmSoundFile, int mode, int offsetX, int offsetY,
                  const CButtonInfo& area);
  void ApplyCellSettings(int index, int eventDisplay, int unread, int alarmSound, int alarmBeepSeconds,
                         int frameRateDisplay, const CString& alarmSoundFile);
  // Cell i's place in the layout's client coordinates; FALSE for no mode.
  BOOL GetTileRect(int index, RECT* rect) const;
  void SetMode(int mode);
  // After the owner moved this window over a monitor.
  void EnterFullScreen();
  void PlayAllTiles();
  // Stops every view without waiting for its threads (RequestStop).
  void StopAllTiles();
  // Stores the record in cell `index` (the selected one when negative) and
  // plays its view.
  void SetTileRecord(int index, CameraRecord* record);
  void RefreshTileNames();
  void StopTilesByName(const CString& name);
  void DestroyTiles();

  CSiteDlg* Cell(int index) const;
  int CellCount() const { return m_pCells ? m_nCellCount : 0; }
  int SelectedIndex() const { return m_nSelected; }
  CSiteDlg* SelectedCell() const { return Cell(m_nSelected); }
  int Mode() const { return m_nMode; }
  int PreviousMode() const { return m_nPreviousMode; }
  int VisibleCount() const { return m_nVisibleCount; }
  int IsFullScreen() const { return m_nFullScreen; }
  // Cells whose view is playing.
  int PlayingTileCount() const;

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT OnTileSelected(WPARAM wParam, LPARAM lParam);
  LRESULT OnViewDoubleClick(WPARAM wParam, LPARAM lParam);
  LRESULT OnLeaveFullScreen(WPARAM wParam, LPARAM lParam);
  LRESULT OnCameraEvent(WPARAM wParam, LPARAM lParam);
  LRESULT OnFrameRateToggleAll(WPARAM wParam, LPARAM lParam);
  LRESULT OnTileNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnTileClose(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  void OnClose() {}
  DECLARE_MESSAGE_MAP()

 private:
  void ShowSelectedAlone();
  void RestoreMultiLayout();
  void ShowMultiLayout();
  void HideVisibleCells();
  // Moves the shown cells to their places for the current size.
  void PlaceShownCells(BOOL repaint);
  void ClearCell(CSiteDlg& cell);
  bool OwnerExists() const;

  std::unique_ptr<CSiteDlg[]> m_pCells;
  int m_nPreviousMode = 7;
  int m_nMode = 7;
  int m_nCellCount = 0;
  int m_nOffsetX = 0, m_nOffsetY = 0;
  CButtonInfo m_Area{0, 0, 0, 0, L""};
  int m_nFullScreen = 0;
  int m_nClientWidth = 0, m_nClientHeight = 0;
  int m_nVisibleCount = 0;
  int m_nSelected = 0;
  CBrush m_Background;
  CWnd* m_pOwner;
};
