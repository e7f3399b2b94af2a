#include <algorithm>
#include <chrono>

#include "platform/ui/window/messages.h"
#include "player/playback/views/playback_shared.h"

void PlaybackRequest::Post(UINT message, LPARAM lParam) const {
  const HWND window = shared->window.load();
  if (window && IsWindow(window)) PostMessageW(window, message, static_cast<WPARAM>(id), lParam);
}

bool PlaybackRequest::Alive() const {
  const HWND window = shared->window.load();
  return window && IsWindow(window) && lease.Alive();
}

namespace {

// The longest a thread waits for the view to take a picture. A busy window
// thread (a loaded machine, a long paint) still gets every picture in
// order with the time the page reads for it; a stop or the window's end
// ends the wait at once, so the bound only matters for a window thread
// that has stopped looking at its messages.
constexpr std::chrono::seconds kPictureHandOver{30};
// How often a pause looks whether the request still lives without being
// told (the window gone, the thread's own flag cleared).
constexpr std::chrono::milliseconds kStopCheckStep{100};

}  // namespace

void PlaybackRequest::AnnouncePicture() const {
  uint64_t number = 0;
  {
    orvo::platform::MutexLock lock(shared->mutex);
    number = ++shared->picturesAnnounced;
  }
  Post(WM_PLAYBACK_PICTURE, static_cast<LPARAM>(number));
  const auto deadline = std::chrono::steady_clock::now() + kPictureHandOver;
  orvo::platform::MutexLock lock(shared->mutex);
  while (shared->picturesTaken < number && Alive()) {
    if (!orvo::platform::WaitAliveStep(lock.native(), shared->pictureTaken, deadline)) return;
  }
}

void PlaybackRequest::PauseWhileAlive(DWORD ms) const {
  // One timed wait, not sleeps of a few milliseconds: on this kind of
  // machine every wake-up costs more than a picture's own work around it.
  // The view's Stop ends it at once; anything else that ends the request
  // within one step.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  orvo::platform::MutexLock lock(shared->mutex);
  while (Alive()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    shared->requestStopped.wait_for(lock.native(),
                                    std::min<std::chrono::steady_clock::duration>(end - now, kStopCheckStep));
  }
}
