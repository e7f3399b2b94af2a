// The program's playback views as the page sees them: CPlaybackWnd (JPEG
// recorders) or CPlaybackWnd2 (video recorders) behind PlaybackView.
#include <memory>

#include "player/playback/parsers/day_index.h"
#include "player/playback/playback_view.h"
#include "player/playback/views/playback_wnd.h"
#include "player/playback/views/playback_wnd2.h"

namespace {

// Passes every page call on to one CPlaybackWnd, or to a CPlaybackWnd2 for video recorders, whose
// object is made on first use by Wnd().
class PlaybackWndView : public PlaybackView {
 public:
  // The kind is fixed here; Wnd() reads video_ when it makes the window object.
  PlaybackWndView(int32_t recorderKind, CWnd* parent) : video_(recorderKind == RECORDER_KIND_VIDEO), parent_(parent) {}
  ~PlaybackWndView() override {
    // The window is destroyed only if its handle exists; unique_ptr then frees the object.
    if (wnd_ && wnd_->GetSafeHwnd()) wnd_->DestroyWindow();
  }

  void PlayFromTime(const SYSTEMTIME& selected) override { Wnd()->PlayFromTime(selected); }
  // Returns 0 without making a window object, unlike the calls that go through Wnd().
  int32_t GetCurrentFrameTime() override { return wnd_ ? wnd_->GetCurrentFrameTime() : 0; }
  void PlayFromBlock(const SYSTEMTIME& selected, int32_t utcTime) override { Wnd()->PlayFromBlock(selected, utcTime); }
  void StepBackward(const SYSTEMTIME& selected) override { Wnd()->StepBackward(selected); }
  void StepForward(const SYSTEMTIME& selected) override { Wnd()->StepForward(selected); }
  // Stopping a view that was never set up does nothing and makes no object.
  void Stop() override {
    if (wnd_) wnd_->Stop();
  }
  void SaveSnapshot() override { Wnd()->SaveSnapshot(); }
  int Play(const SYSTEMTIME& selected, int fromBlock, int fromSelection) override {
    return Wnd()->Play(selected, fromBlock, fromSelection);
  }
  // Reports 0 by 0 when no window object exists; the window fills the width first, then the
  // height.
  void GetFrameSize(int& width, int& height) override {
    int size[2] = {0, 0};
    if (wnd_) wnd_->GetFrameSize(size);
    width = size[0];
    height = size[1];
  }
  void SetCamera(const CString& hostText, const CString& cgiName, int overlay, DWORD options,
                 const CameraRecord& camera, int useKind) override {
    Wnd()->SetCamera(hostText, cgiName, overlay, options, camera, useKind);
  }
  void SetCredentials(const CString& user, const CString& password) override { Wnd()->SetCredentials(user, password); }
  void SetPlaybackSpeed(double speed) override { Wnd()->SetSpeed(speed); }
  void SetFrameRate(int frameRate) override { Wnd()->SetFrameRate(frameRate); }
  void SetCaption(const CString& caption) override { Wnd()->SetCaption(caption); }
  void SetViewRect(const RECT& rect) override { Wnd()->SetNormalRect(rect); }
  // host_ is stored first, so a window object made now or later by Wnd() gets this host.
  void SetOwnerDialog(PlaybackViewHost* owner) override {
    host_ = owner;
    Wnd()->SetHost(owner);
  }
  // Wnd() makes the object here if no set-up call came first.
  BOOL CreateViewWindow(CWnd* parent, const RECT& rect, UINT id) override {
    return Wnd()->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
  }
  CWnd* Window() override { return wnd_.get(); }
  // True when no object exists or the object is not playing.
  bool ThreadsIdle() override { return !wnd_ || !wnd_->IsPlaying(); }

 private:
  // The window object exists from the first set-up call on; its window
  // from CreateViewWindow on.
  CPlaybackWnd* Wnd() {
    // The object's type is chosen once; later calls reuse it even if video_ would pick otherwise.
    if (!wnd_) {
      if (video_) {
        wnd_ = std::make_unique<CPlaybackWnd2>(parent_);
      } else {
        wnd_ = std::make_unique<CPlaybackWnd>(parent_);
      }
      // host_ is still null if SetOwnerDialog has not been called yet.
      wnd_->SetHost(host_);
    }
    return wnd_.get();
  }

  PlaybackViewHost* host_ = nullptr;
  bool video_;
  CWnd* parent_ = nullptr;
  std::unique_ptr<CPlaybackWnd> wnd_;
};

}  // namespace

// parent is kept and handed to the window object's constructor when Wnd() first runs.
std::unique_ptr<PlaybackView> MakePlaybackWndView(int32_t recorderKind, CWnd* parent) {
  return std::make_unique<PlaybackWndView>(recorderKind, parent);
}
