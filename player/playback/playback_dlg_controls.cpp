// The playback page's control table: where each control sits, its picture
// and its tooltip text, and the camera list.
#include <algorithm>
#include <iterator>

#include "player/core/player_app_settings.h"
#include "player/playback/playback_dlg.h"
#include "player/resources/resource.h"

namespace {

// Places are content coordinates; the origin is added when a control is placed.
struct RecordPlace {
  int x, y, width, height;
  UINT stringId;  // 0: no caption
};

// Entries are looked up by index: 0 is the view area, and the k...Record constants and kButtons
// refer to the rows by position, so reordering rows breaks both.
constexpr RecordPlace kRecords[kPlaybackRecordCount] = {
    {7, 60, 800, 450, 0},          // view area
    {538, 535, 48, 44, 10011},     // play
    {592, 535, 48, 44, 10012},     // stop
    {484, 535, 48, 44, 10010},     // full screen
    {671, 544, 115, 15, 10026},    // speed slider
    {950, 404, 20, 20, 0},         // busy animation
    {950, 9, 20, 20, 10002},       // minimise
    {973, 9, 20, 20, 10001},       // exit
    {394, 6, 206, 44, 10025},      // live view
    {908, 535, 73, 44, 10027},     // export
    {825, 125, 161, 260, 0},       // camera list
    {87, 530, 360, 10, 0},         // day graph
    {87, 563, 360, 10, 0},         // hour graph
    {833, 475, 144, 27, 0},        // date picker
    {829, 535, 73, 44, 10013},     // snapshot
};

// Row text background matches the list background, so rows blend with the empty list.
constexpr COLORREF kListColour = RGB(27, 27, 27);
// The timelines: recorded slots, marked slots, the cursor and the grid.
constexpr COLORREF kBarColour = RGB(83, 160, 226);
constexpr COLORREF kFullBarColour = RGB(17, 78, 171);
constexpr COLORREF kCursorColour = RGB(239, 0, 85);
constexpr COLORREF kGridColour = RGB(60, 60, 60);
// Indexes into kRecords and layout_, matching the rows marked above.
constexpr int kSliderRecord = 4;
constexpr int kBusyRecord = 5;
constexpr int kCameraListRecord = 10;
constexpr int kDayGraphRecord = 11;
constexpr int kHourGraphRecord = 12;
constexpr int kDatePickerRecord = 13;

// One entry per hover button, in buttons_ order; record picks the layout row that gives the button
// its place and tooltip.
struct ButtonPlace {
  UINT controlId;
  UINT bitmapId;
  int record;
};

// buttons_[i] is the button for kButtons[i].
constexpr ButtonPlace kButtons[kPlaybackButtonCount] = {
    {IDC_PLAYBACK_PLAY, IDB_PLAY, 1},          {IDC_PLAYBACK_STOP, IDB_STOP, 2},
    {IDC_PLAYBACK_FULL_SCREEN, IDB_FULL_SCREEN, 3}, {IDC_PLAYBACK_SNAPSHOT, IDB_SNAPSHOT, 14},
    {IDC_PLAYBACK_EXPORT, IDB_BACKUP, 9},      {IDC_PLAYBACK_LIVE_VIEW, IDB_LIVE_VIEW, 8},
    {IDC_PLAYBACK_MINIMIZE, IDB_MINIMIZE, 6},  {IDC_PLAYBACK_EXIT, IDB_CLOSE, 7},
};

}  // namespace

// Positions 1 to 7 give 1/8 up to 8 times speed, doubling each step; 6 gives 4.0, and any position
// outside 1 to 7, such as 0 or 8, gives 1.0.
double SpeedOfSliderPosition(int position) {
  static constexpr double kSpeeds[] = {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0};
  if (position < 1 || position > static_cast<int>(std::size(kSpeeds))) return 1.0;
  return kSpeeds[position - 1];
}

// An id that is not in kButtons gives null.
CHoverButton* CPlaybackDlg::Button(UINT controlId) {
  for (int i = 0; i < kPlaybackButtonCount; ++i)
    if (kButtons[i].controlId == controlId) return &buttons_[i];
  return nullptr;
}

void CPlaybackDlg::InitLayoutTable() {
  // Captions are the language module's texts; without the module they stay
  // empty.
  LanguageModuleScope language;
  for (int i = 0; i < kPlaybackRecordCount; ++i) {
    const RecordPlace& r = kRecords[i];
    CString text;
    if (r.stringId && language.module()) text.LoadString(r.stringId);
    // layout_ keeps unshifted content coordinates; every placement adds the origin.
    layout_[i] = CButtonInfo(r.x, r.y, r.width, r.height, text);
  }
}

// Every control starts with an empty rectangle and is moved by SetUpGraphs or PlaceControls; of
// these, only the date picker is created visible.
void CPlaybackDlg::CreateControls() {
  const RECT none{0, 0, 0, 0};
  for (int i = 0; i < kPlaybackButtonCount; ++i)
    buttons_[i].Create(L"", WS_CHILD | BS_OWNERDRAW, none, this, kButtons[i].controlId);
  speedSlider_.Create(L"", WS_CHILD | SS_NOTIFY, none, this, IDC_PLAYBACK_SPEED);
  datePicker_.Create(WS_CHILD | WS_VISIBLE, none, this, IDC_PLAYBACK_DATE);
  busy_.Create(WS_CHILD | ACS_CENTER | ACS_TRANSPARENT, none, this, IDC_PLAYBACK_BUSY);
  cameraList_.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, none, this, IDC_PLAYBACK_CAMERAS);
  // The event log and the step buttons are never shown; the views still
  // step through the handlers.
  eventLog_.Create(WS_CHILD, none, this, IDC_PLAYBACK_EVENT_LOG);
  stepBackward_.Create(L"l<", WS_CHILD, none, this, IDC_PLAYBACK_STEP_BACKWARD);
  stepForward_.Create(L">l", WS_CHILD, none, this, IDC_PLAYBACK_STEP_FORWARD);
  // The holders must exist before SetUpGraphs, which moves them and gives their ids to
  // CreateGraph.
  dayHolder_.Create(L"", WS_CHILD, none, this, IDC_PLAYBACK_DAY_GRAPH);
  hourHolder_.Create(L"", WS_CHILD, none, this, IDC_PLAYBACK_HOUR_GRAPH);
}

// The day graph gets one bar per hour and the hour graph one per ten-second slot.
void CPlaybackDlg::SetUpGraphs() {
  const auto setUp = [this](C2DPushGraph& graph, CStatic& holder, UINT placeholder, UINT background, int record,
                            bool day) {
    const CButtonInfo& r = layout_[record];
    holder.MoveWindow(r.m_x + originX_, r.m_y + originY_, r.m_width, r.m_height, FALSE);
    graph.SetDayGraph(day);
    graph.LoadBackgroundBitmap(background);
    graph.SetBarColors(kBarColour, kFullBarColour);
    graph.SetCursorColor(kCursorColour);
    graph.CreateGraph(this, placeholder);
    graph.SetGridColor(kGridColour);
    if (!day) graph.SetTextColor(RGB(255, 255, 0));
    // One bar per hour or per ten-second slot, as wide as the graph allows.
    const auto barWidth =
        static_cast<unsigned short>(std::max(r.m_width / (day ? DAY_HOURS : SLOTS_PER_HOUR), 1));
    graph.SetInterval(barWidth);
    graph.SetGridSize(barWidth);
    graph.SetBarCount(r.m_width / barWidth);
    graph.AddGraphLine();
    graph.SetBarMode();
    graph.SetParentWindow(GetSafeHwnd());
    graph.MoveWindow(r.m_x + originX_, r.m_y + originY_, r.m_width, r.m_height, FALSE);
    // The graphs stay hidden until PlaceControls shows them.
    graph.ShowWindow(SW_HIDE);
  };
  setUp(dayGraph_, dayHolder_, IDC_PLAYBACK_DAY_GRAPH, IDB_DAY_GRAPH, kDayGraphRecord, true);
  setUp(hourGraph_, hourHolder_, IDC_PLAYBACK_HOUR_GRAPH, IDB_HOUR_GRAPH, kHourGraphRecord, false);
}

void CPlaybackDlg::LoadSkinBitmaps() {
  datePicker_.SetButtonBitmap(IDB_DATE_BUTTON);
  const auto load = [](SkinBitmap& skin, UINT id) {
    // A bitmap that fails to load keeps an empty handle and zeroed sizes, so Blit skips it and
    // frame offsets that use its size add 0.
    if (skin.bitmap.LoadBitmap(id)) skin.bitmap.GetBitmap(&skin.info);
  };
  load(top_, IDB_PLAYBACK_TOP);
  load(left_, IDB_PLAYBACK_LEFT);
  load(bottom_, IDB_PLAYBACK_BOTTOM);
  load(right_, IDB_PLAYBACK_RIGHT);
  load(logo_, IDB_LOGO);
  load(idle_, IDB_IDLE_PICTURE);
  load(clockPlate_, IDB_CLOCK_PLATE);
  load(datePlate_, IDB_DATE_PLATE);
  for (int i = 0; i < kPlaybackButtonCount; ++i) buttons_[i].LoadStateBitmap(kButtons[i].bitmapId);
  speedSlider_.SetBitmapChannel(IDB_SLIDER_CHANNEL_PLAYBACK);
  speedSlider_.SetBitmapThumb(IDB_SLIDER_THUMB);
  speedSlider_.SetDrawFocusRect(false);
}

// Controls are moved with repainting; the slider's range and start position set the speed a new
// view gets.
void CPlaybackDlg::PlaceControls() {
  const auto place = [this](CWnd& control, int record) {
    const CButtonInfo& r = layout_[record];
    control.MoveWindow(r.m_x + originX_, r.m_y + originY_, r.m_width, r.m_height, TRUE);
  };
  place(datePicker_, kDatePickerRecord);
  for (int i = 0; i < kPlaybackButtonCount; ++i) {
    place(buttons_[i], kButtons[i].record);
    buttons_[i].SetToolTipText(layout_[kButtons[i].record].m_caption);
  }
  place(speedSlider_, kSliderRecord);
  speedSlider_.SetMargin(3, 1, 3, 0);
  speedSlider_.SetRange(1, 7);
  // Position 4 is normal speed.
  speedSlider_.SetPos(4);
  place(busy_, kBusyRecord);
  place(cameraList_, kCameraListRecord);
  cameraList_.SetBkColor(kListColour);
  cameraList_.SetTextBkColor(kListColour);
  cameraList_.SetTextColor(RGB(255, 255, 255));
  // Holders, the event log and the step buttons are not in these lists, so they stay hidden.
  for (CHoverButton& button : buttons_) button.ShowWindow(SW_SHOW);
  for (CWnd* control : {static_cast<CWnd*>(&datePicker_), static_cast<CWnd*>(&speedSlider_),
                        static_cast<CWnd*>(&busy_), static_cast<CWnd*>(&cameraList_),
                        static_cast<CWnd*>(&dayGraph_), static_cast<CWnd*>(&hourGraph_)})
    control->ShowWindow(SW_SHOW);
  speedSlider_.Redraw();
  // The font handle given here stays in use by these controls until OnDestroy deletes the font.
  for (CWnd* control : {static_cast<CWnd*>(&datePicker_), static_cast<CWnd*>(&cameraList_),
                        static_cast<CWnd*>(&eventLog_)})
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(controlFont_.GetSafeHandle()), TRUE);
}

// The image list is made once; columns are removed and added again each call so refilling does not
// duplicate them.
void CPlaybackDlg::FillCameraList() {
  if (!cameraList_.GetSafeHwnd()) return;
  if (!cameraImages_.GetSafeHandle()) cameraImages_.Create(IDB_CAMERA_LIST, 22, 1, CLR_NONE);
  cameraList_.SetImageList(&cameraImages_, LVSIL_SMALL);
  cameraList_.DeleteAllItems();
  while (cameraList_.GetColumnCount() > 0) cameraList_.DeleteColumn(0);
  cameraList_.InsertColumn(0, L"Device Name", LVCFMT_LEFT, 160);
  cameraList_.InsertColumn(1, L"", LVCFMT_LEFT, 21);
  int row = 0;
  for (CameraRecord* r = m_ppCameraList ? *m_ppCameraList : nullptr; r; r = r->Next) {
    // Only cameras with a name and PlaybackSupport exactly "true" are listed.
    if (r->Name.IsEmpty() || r->PlaybackSupport != L"true") continue;
    const int index = cameraList_.InsertItem(row++, r->Name, 0);
    // Item data holds the camera record, which selection reads back, so each record must outlive
    // its row.
    cameraList_.SetItemData(index, reinterpret_cast<DWORD_PTR>(r));
  }
  cameraList_.SetExtendedStyle(cameraList_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CPlaybackDlg::OnCameraListItemChanged(const NMLISTVIEW* change) {
  // Acts only when the new state is exactly selected and focused; a deselection or a selection
  // without focus is ignored.
  if (!change || change->uNewState != (LVIS_SELECTED | LVIS_FOCUSED)) return;
  auto* camera = reinterpret_cast<const CameraRecord*>(cameraList_.GetItemData(change->iItem));
  if (!camera) return;
  search_.SetCameraSelected(true);
  search_.SelectCamera(camera);
}
