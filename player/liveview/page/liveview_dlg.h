// The live page: on a frame of fixed bitmaps, the tile layout of the
// camera cells, 26 picture buttons, the pan/tilt/zoom speed slider and a
// clock. Its buttons choose the layout, play, stop or snapshot the selected
// tile, switch to full screen or to playback, minimise and close the
// player. The pan/tilt/zoom, focus, preset and auxiliary-output buttons,
// enabled by the selected camera's abilities, steer that camera directly
// over HTTP or through the relay server (liveview_ptz.cpp).
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "common/hover_button.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/menu.h"
#include "player/controls/bitmap_slider.h"
#include "player/core/player_page.h"
#include "player/core/button_info.h"
#include "player/core/request_records.h"
#include "player/liveview/page/layout_dlg.h"

constexpr UINT_PTR TIMER_CLOCK = 300;
constexpr UINT kClockPeriodMs = 500;

// Control ids of the page.
constexpr UINT IDC_LAYOUT_1 = 1000;  // 1, 4, 6, 9, 10, 13, 16 tiles:
constexpr UINT IDC_LAYOUT_4 = 1004;  // 1000, 1004, 1006, 1008, 1010,
constexpr UINT IDC_LAYOUT_6 = 1006;  // 1012, 1013
constexpr UINT IDC_LAYOUT_9 = 1008;
constexpr UINT IDC_LAYOUT_10 = 1010;
constexpr UINT IDC_LAYOUT_13 = 1012;
constexpr UINT IDC_LAYOUT_16 = 1013;
constexpr UINT IDC_FULL_SCREEN = 1014;
constexpr UINT IDC_CLOSE_PLAYER = 1026;
constexpr UINT IDC_MINIMIZE = 1025;
constexpr UINT IDC_SHOW_PLAYBACK = 1015;
constexpr UINT IDC_PLAY_TILE = 1011;
constexpr UINT IDC_STOP_TILE = 1005;
constexpr UINT IDC_SNAPSHOT = 1007;
constexpr UINT IDC_PC_REC = 1009;
constexpr UINT IDC_TILT_UP = 203;
constexpr UINT IDC_PAN_LEFT = 204;
constexpr UINT IDC_PAN_RIGHT = 205;
constexpr UINT IDC_TILT_DOWN = 206;
constexpr UINT IDC_ZOOM_IN = 207;
constexpr UINT IDC_ZOOM_OUT = 208;
constexpr UINT IDC_AUX_OUTPUT = 209;
constexpr UINT IDC_FOCUS_NEAR = 1017;
constexpr UINT IDC_FOCUS_FAR = 1018;
constexpr UINT IDC_PRESET_SET = 1019;
constexpr UINT IDC_PRESET_GO = 1021;
constexpr UINT IDC_SPEED_SLIDER = 238;

constexpr int kLiveButtonCount = 26;
constexpr int kLiveRecordCount = 29;

class CLiveviewDlg : public CPlayerPage {
 public:
  explicit CLiveviewDlg(CWnd* owner);
  ~CLiveviewDlg() override;

  // Each of the first 16 camera records goes to one cell, every cell plays
  // and the first one is selected.
  void StartAllCameras();
  void SetLayoutMode(int mode);
  CLayoutDlg* GetLayout() const { return m_pLayout.get(); }
  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The size the control positions were made for; the page centres them
  // in its own size.
  int m_nDesignWidth = 0;
  int m_nDesignHeight = 0;

  int LayoutMode() const { return m_nLayoutMode; }
  CHoverButton* Button(UINT controlId);
  const CButtonInfo& Record(int index) const { return m_ButtonInfo[index]; }
  CBitmapSlider& SpeedSlider() { return m_SpeedSlider; }
  // The clock's text for a local time.
  static CString ClockText(const std::tm& time);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint();
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnClose() {}
  HICON OnQueryDragIcon() { return m_hIcon; }
  LRESULT OnTileSelected(WPARAM wParam, LPARAM lParam);
  LRESULT OnCameraListChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnStopAllTiles(WPARAM wParam, LPARAM lParam);
  // The reply to the auxiliary output names request; returns 0.
  LRESULT OnAuxNames(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 public:
  // Camera control of the selected tile's camera (liveview_ptz.cpp). Each
  // request runs on a worker of its own; none blocks the page.
  void PresetSet(int preset);
  void PresetGo(int preset);
  void RequestAuxNames();
  void SendAuxCommand(int output);
  // No control invokes the iris commands.
  void IrisOpen();
  void IrisClose();

 private:
  void InitButtonInfo();
  void LoadBitmaps();
  void ArrangeControls();
  bool CreateLayout();
  void DrawBackground(CDC* dc);
  void DrawClock();
  void DrawClockOn(CDC* dc);
  void ChooseLayoutMode();
  void OnFullScreen();
  void OnPcRec();
  // Play (0), stop (1) or snapshot (2) of the selected tile's view.
  void SelectedTileAction(int action);
  int CameraCount() const;

  // Camera control (liveview_ptz.cpp).
  // The selected cell's camera; null without one.
  const CameraRecord* SelectedCamera() const;
  // Handles a camera-control button or menu command; false for other ids.
  bool OnCameraControl(UINT id);
  // A move, zoom, focus or preset command by the camera's route.
  void SendCameraCommand(const CameraRecord& record, const CString& query, const std::string& word);
  // `namesServer`: the block also carries the streaming server's address
  // and port (the iris commands).
  void SendPtzHttp(const CameraRecord& record, const CString& query, bool namesServer = false);
  void SendPtzCommand(const CameraRecord& record, const CString& query, const std::string& word);
  void SendIris(const wchar_t* query);
  void ShowPresetMenu(UINT buttonId);
  // "presetn=<preset>&preset=<action>", relay word + preset.
  void SendPreset(int preset, const wchar_t* action, const std::string& word);
  // Tracks `menu` at the lower-left corner of the button.
  void TrackMenuUnderButton(CMenu& menu, UINT buttonId);
  void StartRelayRequest(CThreadParams* params);
  int MoveTime() const { return m_SpeedSlider.GetPos(); }

  int m_nLayoutMode = 7;
  CString m_strAlarmSoundFile;
  int m_nAlarmBeepSeconds = 1;
  int m_nAlarmSound = 0;
  int m_nEventDisplay = 1;
  int m_nUnread = 0;
  int m_nFrameRateDisplay = 0;
  HICON m_hIcon = nullptr;
  int m_nOffsetX = 0, m_nOffsetY = 0;
  int m_nCameraNumber = 1;
  int m_nCellCount = 0;
  struct FrameBitmap {
    CBitmap bitmap;
    BITMAP info{};
  };
  FrameBitmap m_Top, m_Bottom, m_Left, m_Right, m_Logo, m_ClockPlate;
  CHoverButton m_Buttons[kLiveButtonCount];
  CBitmapSlider m_SpeedSlider;
  std::unique_ptr<CLayoutDlg> m_pLayout;
  CButtonInfo m_ButtonInfo[kLiveRecordCount];
  CBrush m_StaticBrush;
  CBrush m_BackgroundBrush;
  CFont m_Font;
  HWND m_hOwner;
};
