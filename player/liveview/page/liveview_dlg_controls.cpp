// The live page's control table: where each control sits, its picture and
// its tooltip string.
#include "player/liveview/page/liveview_dlg.h"

#include <iterator>

#include "player/core/player_app_settings.h"
#include "player/resources/resource.h"

namespace {

// One control's place in design coordinates, before the page's offset is added, and the string
// resource of its tooltip.
struct RecordPlace {
  int x, y, width, height;
  UINT stringId;  // 0: no tooltip
};

// Record 14 is never filled.
constexpr int kUnusedRecord = 14;
// Indexed by record number: kButtons and kSliderRecord point into it and InitButtonInfo copies it
// entry by entry into m_ButtonInfo, so no entry may change index without updating both tables.
// Record 0 is the layout area; the all-zero entry 14 is skipped.
constexpr RecordPlace kRecords[kLiveRecordCount] = {
    {7, 60, 800, 450, 0},                                                                      // the layout
    {19, 535, 48, 44, 10003},  {78, 535, 48, 44, 10004},  {137, 535, 48, 44, 10005},            // layouts
    {196, 535, 48, 44, 10006}, {255, 535, 48, 44, 10007}, {314, 535, 48, 44, 10008},
    {373, 535, 48, 44, 10009}, {432, 535, 48, 44, 10010},                                      // full screen
    {973, 9, 20, 20, 10001},   {950, 9, 20, 20, 10002},                                        // close, minimise
    {576, 535, 48, 44, 10012}, {516, 535, 48, 44, 10011},                                      // stop, play
    {606, 6, 206, 44, 10000},  {0, 0, 0, 0, 0},                                                // playback, unused
    {829, 535, 73, 44, 10013}, {908, 535, 73, 44, 0},                                          // snapshot, PC REC
    {829, 472, 152, 33, 10024},                                                                // aux outputs
    {853, 150, 32, 45, 10014}, {929, 150, 32, 45, 10015},                                      // pan
    {885, 119, 44, 32, 10016}, {885, 195, 44, 32, 10017},                                      // tilt
    {832, 267, 148, 15, 10018},                                                                // speed slider
    {931, 365, 50, 31, 10021}, {829, 365, 50, 31, 10020},                                      // zoom in, out
    {829, 321, 50, 31, 10033}, {931, 321, 50, 31, 10019},                                      // focus far, near
    {829, 422, 50, 31, 10022}, {931, 422, 50, 31, 10023},                                      // preset set, go
};

// Ties the button slot m_Buttons[i] to its control id, its state bitmap and the kRecords index
// that places it.
struct ButtonPlace {
  UINT controlId;
  UINT bitmapId;
  int record;
};

// The order here fixes each button's slot in m_Buttons, which Button() searches by id; the seven
// layout bitmaps are taken as consecutive resource ids from IDB_LAYOUT_1.
constexpr ButtonPlace kButtons[kLiveButtonCount] = {
    {IDC_LAYOUT_1, IDB_LAYOUT_1, 1},      {IDC_LAYOUT_4, IDB_LAYOUT_1 + 1, 2},  {IDC_LAYOUT_6, IDB_LAYOUT_1 + 2, 3},
    {IDC_LAYOUT_9, IDB_LAYOUT_1 + 3, 4},  {IDC_LAYOUT_10, IDB_LAYOUT_1 + 4, 5}, {IDC_LAYOUT_13, IDB_LAYOUT_1 + 5, 6},
    {IDC_LAYOUT_16, IDB_LAYOUT_1 + 6, 7}, {IDC_FULL_SCREEN, IDB_FULL_SCREEN, 8}, {IDC_CLOSE_PLAYER, IDB_CLOSE, 9},
    {IDC_MINIMIZE, IDB_MINIMIZE, 10},     {IDC_SHOW_PLAYBACK, IDB_PLAYBACK, 13}, {IDC_PLAY_TILE, IDB_PLAY, 12},
    {IDC_STOP_TILE, IDB_STOP, 11},        {IDC_SNAPSHOT, IDB_SNAPSHOT, 15},     {IDC_PC_REC, IDB_PC_REC, 16},
    {IDC_TILT_UP, IDB_TILT_UP, 20},       {IDC_TILT_DOWN, IDB_TILT_DOWN, 21},   {IDC_PAN_LEFT, IDB_PAN_LEFT, 18},
    {IDC_PAN_RIGHT, IDB_PAN_RIGHT, 19},   {IDC_ZOOM_IN, IDB_ZOOM_IN, 23},       {IDC_ZOOM_OUT, IDB_ZOOM_OUT, 24},
    {IDC_FOCUS_NEAR, IDB_FOCUS_NEAR, 26}, {IDC_FOCUS_FAR, IDB_FOCUS_FAR, 25},   {IDC_AUX_OUTPUT, IDB_AUX_OUTPUT, 17},
    {IDC_PRESET_SET, IDB_PRESET_SET, 27}, {IDC_PRESET_GO, IDB_PRESET_GO, 28},
};

// The speed slider's entry, {832, 267, 148, 15}.
constexpr int kSliderRecord = 22;

}  // namespace

// A linear search of the 26 entries; null for an id without a button, such as IDC_SPEED_SLIDER.
CHoverButton* CLiveviewDlg::Button(UINT controlId) {
  for (int i = 0; i < kLiveButtonCount; ++i)
    if (kButtons[i].controlId == controlId) return &m_Buttons[i];
  return nullptr;
}

void CLiveviewDlg::InitButtonInfo() {
  // Tooltips are the language module's texts; without the module they
  // stay empty.
  LanguageModuleScope language;
  for (int i = 0; i < kLiveRecordCount; ++i) {
    // Skipped, so record 14 keeps the value it was constructed with.
    if (i == kUnusedRecord) continue;
    const RecordPlace& r = kRecords[i];
    CString text;
    // A zero string id or a missing module both leave the tooltip empty.
    if (r.stringId && language.module()) text.LoadString(r.stringId);
    m_ButtonInfo[i] = CButtonInfo(r.x, r.y, r.width, r.height, text);
  }
}

void CLiveviewDlg::LoadBitmaps() {
  // A bitmap that fails to load leaves its zeroed BITMAP info, so its width and height read as 0.
  const auto load = [](FrameBitmap& frame, UINT id) {
    if (frame.bitmap.LoadBitmap(id)) frame.bitmap.GetBitmap(&frame.info);
  };
  load(m_Top, IDB_LIVE_TOP);
  load(m_Bottom, IDB_LIVE_BOTTOM);
  load(m_Left, IDB_LIVE_LEFT);
  load(m_Right, IDB_LIVE_RIGHT);
  load(m_Logo, IDB_LOGO);
  load(m_ClockPlate, IDB_CLOCK_PLATE);
  for (int i = 0; i < kLiveButtonCount; ++i) {
    // Created without WS_VISIBLE and with an empty rectangle; ArrangeControls moves and shows
    // them, so it must run after this and after InitButtonInfo.
    m_Buttons[i].Create(L"", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 0, 0}, this, kButtons[i].controlId);
    m_Buttons[i].LoadStateBitmap(kButtons[i].bitmapId);
  }
  m_SpeedSlider.Create(L"", WS_CHILD | SS_NOTIFY, RECT{0, 0, 0, 0}, this, IDC_SPEED_SLIDER);
  m_SpeedSlider.SetBitmapChannel(IDB_SLIDER_CHANNEL_LIVE);
  m_SpeedSlider.SetBitmapThumb(IDB_SLIDER_THUMB);
  m_SpeedSlider.SetDrawFocusRect(false);
}

void CLiveviewDlg::ArrangeControls() {
  for (int i = 0; i < kLiveButtonCount; ++i) {
    // The place is the record plus the page offset: with offset (10, 5) the one-tile layout
    // button, record 1 at (19, 535), lands at (29, 540), 48 by 44.
    const CButtonInfo& r = m_ButtonInfo[kButtons[i].record];
    // Close and minimise are drawn square, their height serving also as their width.
    const bool square = kButtons[i].controlId == IDC_CLOSE_PLAYER || kButtons[i].controlId == IDC_MINIMIZE;
    m_Buttons[i].MoveWindow(r.m_x + m_nOffsetX, r.m_y + m_nOffsetY, square ? r.m_height : r.m_width, r.m_height);
    // PC REC shows no tooltip even if its record were given one.
    m_Buttons[i].SetToolTipText(kButtons[i].controlId == IDC_PC_REC ? CString() : r.m_caption);
  }
  const CButtonInfo& s = m_ButtonInfo[kSliderRecord];
  m_SpeedSlider.MoveWindow(s.m_x + m_nOffsetX, s.m_y + m_nOffsetY, s.m_width, s.m_height);
  m_SpeedSlider.SetMargin(3, 1, 3, 0);
  // The range 1..100 is the movetime that camera commands read through MoveTime(); every call of
  // ArrangeControls puts the slider back at 50.
  m_SpeedSlider.SetRange(1, 100);
  m_SpeedSlider.SetPos(50);
  m_SpeedSlider.Redraw();
  for (CHoverButton& button : m_Buttons) button.ShowWindow(SW_SHOW);
  m_SpeedSlider.ShowWindow(SW_SHOW);
}
