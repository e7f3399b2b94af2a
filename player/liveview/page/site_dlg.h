// One camera cell of the live layout: bound to at most one camera record,
// it makes that camera's view over its whole area (the H.264 view or the
// Motion-JPEG view, by the record's video format), shows the idle picture
// while it has none, draws the red selection frame, rings the alarm sound
// on camera events and passes mouse and view notices up to the layout.
#pragma once

#include <memory>

#include "platform/ui/controls/static_control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "player/core/camera_record.h"

class CLiveviewWnd;

constexpr UINT IDC_SITE_VIEW = 106;
constexpr UINT IDC_SITE_CAPTION = 1002;
constexpr UINT IDC_SITE_INDICATOR = 1024;

class CSiteDlg : public CDialog {
 public:
  CSiteDlg();
  ~CSiteDlg() override;

  // Makes the record's view (replacing any previous one); 0 without a
  // record.
  int CreateView();
  // The idle picture shown while the cell has no view.
  void SetIdlePicture(UINT bitmapId);
  // Writes the caption text to the (hidden) caption control.
  void UpdateCaption();

  // The view's option word: camera name, temperature and state text, plus
  // event icons and frame rate when asked for.
  static UINT OptionWord(int eventDisplay, int frameRateDisplay);
  // Whether a video format is shown by the H.264 view.
  static bool IsH264Format(const CString& videoFormat);

  // Cell settings, written by the layout before the window exists.
  int m_nBeepPending = 0;
  CString m_strAlarmSoundFile;
  int m_nAlarmBeepSeconds = 1;
  int m_nEventDisplay = 0;
  int m_nAlarmSound = 0;
  int m_nUnread = 0;
  int m_nFrameRateDisplay = 0;

  int m_nSelected = 0;
  CameraRecord* m_pRecord = nullptr;  // not owned
  int m_nIndex = 0;
  CString m_strCaption;
  CLiveviewWnd* View() const { return m_pView.get(); }
  int m_nVideoArrived = 0;

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  LRESULT OnViewButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnViewDoubleClick(WPARAM wParam, LPARAM lParam);
  LRESULT OnVideoArrived(WPARAM wParam, LPARAM lParam);
  LRESULT OnCameraEvent(WPARAM wParam, LPARAM lParam);
  LRESULT OnFrameRateToggleAll(WPARAM wParam, LPARAM lParam);
  LRESULT OnFrameRateToggle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SelectionHitTest(CPoint point);
  void DoubleClickHitTest(UINT flags, CPoint point);
  void DestroyView();

  CStatic m_Indicator;
  CStatic m_Caption;
  int m_nIdleKind = 0;
  CBitmap m_IdlePicture;
  BITMAP m_IdleInfo{};
  std::unique_ptr<CLiveviewWnd> m_pView;
  CFont m_Font;
};
