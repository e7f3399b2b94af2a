// The playback page's commands: play state, snapshot, full screen, export,
// the way back to live view, minimise and exit, speed and camera events.
#include <ctime>
#include <utility>

#include "platform/base/diagnostics.h"
#include "platform/ui/gdi/monitors.h"
#include "platform/ui/window/messages.h"
#include "player/core/monitors.h"
#include "player/core/player_messages.h"
#include "player/playback/playback_dlg.h"

BOOL CPlaybackDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CPlayerPage::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_PLAYBACK_PLAY:
      OnPlay();
      return TRUE;
    case IDC_PLAYBACK_STOP:
      OnStop();
      return TRUE;
    case IDC_PLAYBACK_STEP_BACKWARD:
      OnStepBackward();
      return TRUE;
    case IDC_PLAYBACK_STEP_FORWARD:
      OnStepForward();
      return TRUE;
    case IDC_PLAYBACK_SNAPSHOT:
      OnSnapshot();
      return TRUE;
    case IDC_PLAYBACK_FULL_SCREEN:
      OnFullScreen();
      return TRUE;
    case IDC_PLAYBACK_EXPORT:
      OnSaveVideo();
      return TRUE;
    case IDC_PLAYBACK_LIVE_VIEW:
      OnLiveviewButton();
      return TRUE;
    case IDC_PLAYBACK_MINIMIZE:
      OnMinimizeButton();
      return TRUE;
    case IDC_PLAYBACK_EXIT:
      OnExitButton();
      return TRUE;
    default:
      return CPlayerPage::OnCommand(wParam, lParam);
  }
}

void CPlaybackDlg::OnPlay() {
  if (!view_ || playbackState_ == PLAYBACK_PLAYING) return;
  const int previous = std::exchange(playbackState_, PLAYBACK_PLAYING);
  ShowViewWindow(true);
  if (view_->Play(selected_, 0, 0) == 0) playbackState_ = previous;
}

void CPlaybackDlg::PlayOnDoubleClick() {
  if (playbackState_ == PLAYBACK_PLAYING) return;
  const int previous = std::exchange(playbackState_, PLAYBACK_PLAYING);
  if (!view_) return;
  ShowViewWindow(true);
  if (view_->Play(selected_, 0, 1) == 0) playbackState_ = previous;
}

void CPlaybackDlg::OnStop() {
  if (!view_) return;
  // Idle is no proof that nothing runs: the picture shown when a camera is
  // chosen comes without playing, and Stop ends it too.
  if (playbackState_ != PLAYBACK_IDLE) playbackState_ = PLAYBACK_STOPPED;
  ShowViewWindow(true);
  view_->Stop();
}

LRESULT CPlaybackDlg::OnStopRequest(WPARAM, LPARAM) {
  OnStop();
  return 0;
}

void CPlaybackDlg::OnStepBackward() { Step(false); }

void CPlaybackDlg::OnStepForward() { Step(true); }

void CPlaybackDlg::Step(bool forward) {
  if (playbackState_ == PLAYBACK_PLAYING && view_) {
    SetStopped();
    view_->Stop();
  }
  if (!view_) return;
  ShowViewWindow(true);
  if (forward) {
    view_->StepForward(selected_);
  } else {
    view_->StepBackward(selected_);
  }
}

void CPlaybackDlg::OnSnapshot() {
  if (view_) view_->SaveSnapshot();
}

void CPlaybackDlg::OnFullScreen() {
  if (!view_) return;
  CWnd* window = view_->Window();
  if (!window || !window->GetSafeHwnd()) return;
  RECT target{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetSystemMetrics(SM_CMONITORS) > 1) CMonitors::NearestToWindow(this).GetScreenRect(&target);
  window->SetParent(nullptr);
  window->ModifyStyle(WS_CHILD, WS_POPUP);
  window->SetTopMost(TRUE);
  window->MoveWindow(&target, TRUE);
  // A failure may have hidden the view for the page's status text, and the
  // page shows or hides only a child view: the full-screen view is shown
  // here, or nothing would ever show it again.
  window->ShowWindow(SW_SHOW);
  window->SetFocus();
}

void CPlaybackDlg::OnSaveVideo() {
  if (!view_) return;
  // The export window comes from the program; without one the button does
  // nothing.
  if (!export_) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback page", L"no export window is available");
    return;
  }
  export_->Open(*this);
}

LRESULT CPlaybackDlg::OnExportPrepare(WPARAM, LPARAM) {
  if (view_ && export_) export_->Prepare(*this);
  return 0;
}

void CPlaybackDlg::OnLiveviewButton() {
  if (owner_) ::PostMessageW(owner_, WM_SHOW_LIVE, 0, 0);
}

void CPlaybackDlg::OnMinimizeButton() {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_MINIMIZE_PLAYER, 0, 0);
}

void CPlaybackDlg::OnExitButton() {
  // The clock timer goes before its font, so no tick draws with a freed font.
  KillTimer(TIMER_PLAYBACK_CLOCK);
  clockFont_.DeleteObject();
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_CLOSE_PLAYER, 0, 0);
}

LRESULT CPlaybackDlg::OnSpeedChanged(WPARAM, LPARAM) {
  if (view_) view_->SetPlaybackSpeed(SpeedOfSliderPosition(speedSlider_.GetPos()));
  return 0;
}

LRESULT CPlaybackDlg::OnCameraEvent(WPARAM wParam, LPARAM) {
  struct EventBit {
    int bit;
    const wchar_t* text;
  };
  static constexpr EventBit kEvents[] = {
      {6, L"Temperature\r\n"},     {5, L"Motion\r\n"},          {4, L"Video Loss\r\n"},     {0, L"Digital Input 1\r\n"},
      {1, L"Digital Input 2\r\n"}, {2, L"Digital Input 3\r\n"}, {3, L"Digital Input 4\r\n"}};
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  for (const EventBit& e : kEvents) {
    if (!(wParam & (WPARAM{1} << e.bit))) continue;
    CString line;
    line.Format(L"[CH%02d]  %02d:%02d:%02d  %s", 1, t.tm_hour, t.tm_min, t.tm_sec, e.text);
    AppendEventLine(line, RGB(255, 255, 255));
  }
  return 0;
}

void CPlaybackDlg::AppendEventLine(const CString& text, COLORREF colour) {
  if (!eventLog_.GetSafeHwnd()) return;
  if (eventLog_.GetTextLength() > kEventLogLimit) {
    eventLog_.SetWindowText(L"");
  }
  // Newest first.
  eventLog_.SetSel(0, 0);
  CHARFORMAT format;
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_UNDERLINE;
  format.yHeight = 8 * 20;
  format.crTextColor = colour;
  std::wcsncpy(format.szFaceName, L"Arial", 31);
  eventLog_.SetSelectionCharFormat(format);
  eventLog_.ReplaceSel(text);
  eventLog_.HideSelection(TRUE, FALSE);
}
