// The playback page with the program's own views, over the cameras of a
// player's command line (the camera simulator's): a camera is chosen by
// name, the timelines are picked as a press and release on them, and the
// view's shown pictures and time are read back.
#pragma once

#include <json/json.h>

#include <memory>
#include <mutex>

#include "player/core/camera_command_line.h"
#include "player/core/player_messages.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/playback_dlg.h"
#include "player/playback/views/playback_wnd.h"
#include "player/resources/player_resources.h"
#include "player/resources/resource.h"
#include "rigs/test_window.h"

namespace orvo::test {

class PlaybackSimPageRig {
 public:
  ~PlaybackSimPageRig() {
    page_.reset();
    FreeCameraList(&cameras_);
  }

  // Makes the page over the cameras of `commandLine`; false when the line
  // is not read or the page not made.
  bool Open(const Json::Value& commandLine) {
    RegisterPlayerResources();
    CPlaybackDlg::SetViewFactory(nullptr);  // the program's own views
    ListBuilder builder(&cameras_);
    CString language;
    Json::StreamWriterBuilder writer;
    if (ParsePlayerCommandLine(CString(Json::writeString(writer, commandLine).c_str()), &builder, &language) != 1)
      return false;
    page_ = std::make_unique<CPlaybackDlg>(&owner_);
    page_->m_nPageWidth = 1000;
    page_->m_nPageHeight = 600;
    page_->m_ppCameraList = &cameras_;
    if (!page_->Create(IDD_PLAYBACK_DIALOG, &owner_)) return false;
    page_->ShowWindow(SW_SHOW);
    page_->FillCameraList();
    return true;
  }

  CPlaybackDlg& page() { return *page_; }

  // Chooses the camera of that name in the page's list; false when there
  // is none.
  bool Choose(const wchar_t* name) {
    CMyListCtrl& list = page_->CameraList();
    for (int row = 0; row < list.GetItemCount(); ++row) {
      if (list.GetItemText(row, 0) != CString(name)) continue;
      list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
      list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      return true;
    }
    return false;
  }
  void Click(UINT id) { page_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }
  // A press on the day timeline's bar of `hour`, then on the hour
  // timeline's bar of the ten seconds at `secondOfHour`, released there.
  void Pick(int hour, int secondOfHour) {
    page_->SendMessage(WM_TIMELINE_SELECT, 1, hour);
    page_->SendMessage(WM_TIMELINE_SELECT, 0, secondOfHour / 10);
    page_->SendMessage(WM_TIMELINE_RELEASE, 0, 0);
  }

  CPlaybackWnd* View() const {
    return page_->View() ? dynamic_cast<CPlaybackWnd*>(page_->View()->Window()) : nullptr;
  }
  // Pictures the view has shown so far.
  uint64_t Pictures() const {
    CPlaybackWnd* view = View();
    if (!view) return 0;
    std::lock_guard lock(view->Shared()->mutex);
    return view->Shared()->picturesTaken;
  }
  // The time of the view's last picture (0: none).
  int32_t ShownTime() const { return View() ? View()->GetCurrentFrameTime() : 0; }
  bool ThreadsIdle() const { return page_->View() && page_->View()->ThreadsIdle(); }

 private:
  struct ListBuilder : CameraListBuilder {
    CameraListHead* head;
    explicit ListBuilder(CameraListHead* h) : head(h) {}
    void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) override {
      AppendCameraRecord(head, NewCameraRecord(fields, relayEnabled));
    }
  };

  TestWindow owner_;
  CameraListHead cameras_ = nullptr;
  std::unique_ptr<CPlaybackDlg> page_;
};

}  // namespace orvo::test
